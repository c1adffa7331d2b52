#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

class QIcon;

/// An icon theme folder of the program's own, for tray hosts that show an item's icon only by
/// name (MATE's indicator applet, with its icon theme path) or prefer a name to pixels (Plasma,
/// LXQt). It lies in the user's runtime folder, private to the user, and goes with the object.
/// Each icon written is laid out as hosts look for it: `hicolor/<w>x<h>/apps/<name>.png` at
/// each of its sizes, and `<name>.png` at its largest for hosts that read the folder unthemed.
class IconThemeFolder final
{
public:
    IconThemeFolder();
    ~IconThemeFolder();

    /// The folder hosts search, its path ending in "icons" as Plasma expects; empty when the
    /// runtime folder cannot take it.
    QString path() const { return m_path; }

    /// Writes `icon` under a name of its own, a new one each time, since hosts keep what they
    /// loaded by name; the files of the previous icon go. The name to look it up by, or empty
    /// when it could not be written.
    QString write(const QIcon &icon);

private:
    void removeIcon(const QString &name);

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    QString m_name;
    int m_written = 0;
};
