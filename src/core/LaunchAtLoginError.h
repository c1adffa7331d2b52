#pragma once

#include "marketdata/records/UserFacingError.h"

/// Switching start at login on or off failed; carries the system's own message.
class LaunchAtLoginError final : public UserFacingError
{
public:
    explicit LaunchAtLoginError(QString systemMessage);
    QString message() const override;

private:
    QString m_message;
};
