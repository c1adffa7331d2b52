#pragma once

#include "marketdata/http/HttpClient.h"
#include "marketdata/providers/FallbackTimeouts.h"
#include "marketdata/providers/MarketDataEndpoints.h"
#include "marketdata/records/Clock.h"

#include <memory>

/// Everything the requests of a provider need. A provider keeps one and hands each coroutine
/// it starts a copy, so a provider destroyed while its requests are in flight is never touched.
struct ServiceContext
{
    HttpClient client;
    MarketDataEndpoints endpoints;
    FallbackTimeouts timeouts;
    std::shared_ptr<const Clock> clock = systemClock();
};
