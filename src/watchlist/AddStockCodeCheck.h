#pragma once

#include <QCoroTask>
#include <QPointer>
#include <QString>

#include <chrono>

class HttpCancellation;
class HttpTimers;
class StockQuoteProvider;

/// What the quote services said of a typed code.
enum class TypedCodeVerdict {
    /// A quote came back.
    known,
    /// Both services answered that they have no such stock.
    unknown,
    /// Nothing that tells: a service could not be reached in time or garbled its reply, or the
    /// check was cancelled.
    unreachable,
};

namespace addstockcheck {

/// The longest a check may take, however slowly the services answer: about as long as a user
/// waits for a button to do something. The requests' own limits do not bound it, since a reply
/// that trickles in restarts them with every byte, and the two services are asked in turn.
inline constexpr std::chrono::milliseconds deadline{3'000};

/// Asks the quote services for the quote of `code` (a code the resolver accepts), Tencent then
/// East Money, and stops at `deadline` on a timer of `timers`. Cancelling `cancellation` ends
/// the check at once. Either way its requests are aborted and the verdict is unreachable.
/// `provider` and `timers` are used only before the check first waits.
QCoro::Task<TypedCodeVerdict> check(StockQuoteProvider &provider, HttpTimers &timers, QString code,
                                    QPointer<HttpCancellation> cancellation);

} // namespace addstockcheck
