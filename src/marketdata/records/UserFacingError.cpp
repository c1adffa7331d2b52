/*
 * Gives every user-facing error a what() text, and turns any captured exception into display text.
 */
#include "UserFacingError.h"

const char *UserFacingError::what() const noexcept
{
    // Built from message() on the first call and kept; the member is mutable so that this const
    // call can fill it.
    if (m_what.empty())
        m_what = message().toStdString();
    return m_what.c_str();
}

QString errorMessage(const std::exception_ptr &error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const UserFacingError &e) {
        return e.message();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("未知错误");
    }
}
