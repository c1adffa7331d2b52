/*
 * Program entry point; all start-up work is done by runKestrion.
 */
#include "app/AppEntry.h"

int main(int argc, char *argv[])
{
    return runKestrion(argc, argv);
}
