#pragma once

#include "marketdata/http/HttpRequest.h"

#include <chrono>

/// How long each request for a stock may stay idle: Tencent's, and East Money's when it is
/// asked after Tencent.
struct FallbackTimeouts
{
    std::chrono::milliseconds tencent{15'000};
    std::chrono::milliseconds eastMoney = HttpRequest::defaultTimeout;
};
