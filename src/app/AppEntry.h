#pragma once

/// Runs the program: one instance per session (a second start shows the running one's main
/// window and exits with 0; when the running one does not answer, it says so and exits with 1),
/// the long-lived objects built once, the event loop until the user quits or the session ends
/// it. Returns the exit status.
int runKestrion(int argc, char *argv[]);
