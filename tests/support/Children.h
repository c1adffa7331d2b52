#pragma once

#include <QObject>
#include <QString>

namespace fixture {

/// The one descendant of `parent` of type T named `name`. A missing or doubled name is a broken test, not a
/// failed check, so it stops the test at once rather than handing back a null to crash on later.
template<class T>
T *child(const QObject *parent, const char *name)
{
    const QList<T *> found = parent->findChildren<T *>(QString::fromLatin1(name));
    if (found.size() != 1)
        qFatal("expected one %s named \"%s\" under %s, found %lld", T::staticMetaObject.className(), name,
               parent->metaObject()->className(), static_cast<long long>(found.size()));
    return found.first();
}

} // namespace fixture
