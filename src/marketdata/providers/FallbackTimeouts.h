#pragma once

#include "marketdata/http/HttpRequest.h"

#include <chrono>

/// How long each request for a stock may stay idle: Tencent's, and East Money's when it is
/// asked after Tencent.
struct FallbackTimeouts
{
    /// The limit of every Tencent request unless a caller sets another.
    static constexpr std::chrono::milliseconds tencentDefault{15'000};

    std::chrono::milliseconds tencent = tencentDefault;
    std::chrono::milliseconds eastMoney = HttpRequest::defaultTimeout;
};
