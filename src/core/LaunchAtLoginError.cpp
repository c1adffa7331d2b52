/*
 * Keeps the system's message from construction and returns it unchanged as the user-facing
 * message.
 */
#include "LaunchAtLoginError.h"

#include <utility>

LaunchAtLoginError::LaunchAtLoginError(QString systemMessage)
    : m_message(std::move(systemMessage))
{
}

QString LaunchAtLoginError::message() const
{
    return m_message;
}
