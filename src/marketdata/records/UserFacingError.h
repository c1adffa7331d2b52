#pragma once

#include <QString>

#include <exception>
#include <string>

/// Base of every error the program raises: each carries the fixed Chinese text a view shows.
class UserFacingError : public std::exception
{
public:
    virtual QString message() const = 0;
    const char *what() const noexcept override;

private:
    mutable std::string m_what;
};

/// The user-facing text of any captured error; other exceptions fall back to their what().
QString errorMessage(const std::exception_ptr &error);
