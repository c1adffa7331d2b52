#pragma once

#include "marketdata/records/Result.h"
#include "marketdata/records/Stock.h"

#include <QCoroTask>
#include <QHash>
#include <QList>
#include <QUuid>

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
using Results = QHash<QUuid, Result<ValueOf<Fetch>>>;

namespace detail {

// Each child holds its own copy of `fetch`: it may outlive the fan-out that started it.
template<typename Fetch>
QCoro::Task<> collect(Fetch fetch, Stock stock, std::shared_ptr<Results<Fetch>> results)
{
    Result<ValueOf<Fetch>> result;
    try {
        result = co_await fetch(stock);
    } catch (...) {
        result = Result<ValueOf<Fetch>>(std::current_exception());
    }
    results->insert(stock.id, std::move(result));
}

} // namespace detail

/// Starts `fetch(stock)` for every stock at once and collects each stock's value, or the error
/// it raised, under the stock's id; never fails as a whole, and an empty list fetches nothing.
/// `fetch` is copied into every child, so it must hold (not refer to) what it uses.
template<typename Fetch>
QCoro::Task<Results<Fetch>> fetchEach(QList<Stock> stocks, Fetch fetch)
{
    // Children write their pair as they finish, so the last to finish wins should two stocks
    // share an id.
    auto results = std::make_shared<Results<Fetch>>();
    std::vector<QCoro::Task<>> children;
    children.reserve(stocks.size());
    for (const Stock &stock : std::as_const(stocks))
        children.push_back(detail::collect(fetch, stock, results));
    for (QCoro::Task<> &child : children)
        co_await child;
    co_return std::move(*results);
}

} // namespace perstock
