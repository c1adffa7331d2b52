#pragma once

#include <QObject>

/// Lets a caller abort requests it started: every request that holds this object fails with
/// HttpError::Kind::cancelled once cancel() is called (also requests started after that).
class HttpCancellation final : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool isCancelled() const { return m_cancelled; }

public Q_SLOTS:
    void cancel();

Q_SIGNALS:
    void cancelled();

private:
    bool m_cancelled = false;
};
