#pragma once

#include "marketdata/records/Result.h"
#include "marketdata/records/Stock.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QUuid>

#include <algorithm>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace perstock {

/// The value one stock's fetch gives: `fetch(stock)` returns a QCoro::Task of it.
template<typename Fetch>
using ValueOf = typename std::invoke_result_t<Fetch &, const Stock &>::value_type;

/// Every stock's value or error, by stock id.
template<typename Fetch>
using Results = UuidHash<Result<ValueOf<Fetch>>>;

namespace detail {

/// The stocks still to fetch, shared by the workers of one fan-out.
struct Queue
{
    QList<Stock> stocks;
    qsizetype next = 0;
};

// Each worker holds its own copy of `fetch`: it may outlive the fan-out that started it. A
// worker fetches one stock at a time and takes the next when it is done.
template<typename Fetch>
QCoro::Task<> work(Fetch fetch, std::shared_ptr<Queue> queue, std::shared_ptr<Results<Fetch>> results)
{
    while (queue->next < queue->stocks.size()) {
        const Stock stock = queue->stocks.at(queue->next++);
        Result<ValueOf<Fetch>> result;
        try {
            result = co_await fetch(stock);
        } catch (...) {
            result = Result<ValueOf<Fetch>>(std::current_exception());
        }
        results->insert(stock.id, std::move(result));
    }
}

} // namespace detail

/// Fetches every stock with `fetch(stock)`, at most `inFlight` at a time (the rest wait their
/// turn, so a huge list never opens more requests than the session has connections), and
/// collects each stock's value, or the error it raised, under the stock's id; never fails as a
/// whole, and an empty list fetches nothing. `fetch` is copied into every worker, so it must
/// hold (not refer to) what it uses.
template<typename Fetch>
QCoro::Task<Results<Fetch>> fetchEach(QList<Stock> stocks, int inFlight, Fetch fetch)
{
    // Stocks are written as they finish, so the last to finish wins should two stocks share an id.
    auto results = std::make_shared<Results<Fetch>>();
    const qsizetype workerCount = std::min<qsizetype>(std::max(inFlight, 1), stocks.size());
    auto queue = std::make_shared<detail::Queue>(detail::Queue{std::move(stocks)});
    std::vector<QCoro::Task<>> workers;
    workers.reserve(size_t(workerCount));
    for (qsizetype i = 0; i < workerCount; ++i)
        workers.push_back(detail::work(fetch, queue, results));
    for (QCoro::Task<> &worker : workers)
        co_await worker;
    co_return std::move(*results);
}

} // namespace perstock
