/*
 * Converts the refresh setting to milliseconds, clamped between 15 seconds and one day.
 */
#include "RefreshSleeper.h"

#include <cmath>

std::chrono::milliseconds refreshSleepDuration(double intervalSeconds)
{
    constexpr double minimumSeconds = 15;
    constexpr double maximumSeconds = 24 * 60 * 60;
    // A NaN fails this test and becomes 15.
    double seconds = intervalSeconds > minimumSeconds ? intervalSeconds : minimumSeconds;
    seconds = std::min(seconds, maximumSeconds);
    return std::chrono::milliseconds(std::llround(seconds * 1000));
}
