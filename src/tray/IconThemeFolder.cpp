/*
 * Keeps the current tray icon as PNG files in a temporary folder under the runtime location:
 * write() saves every size and the largest under a fresh name, then removeIcon() deletes the
 * previous name's files from the top level and each size folder.
 */
#include "IconThemeFolder.h"

#include <QDir>
#include <QIcon>
#include <QPixmap>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

QString sizeFolder(const QSize &size)
{
    return QStringLiteral("hicolor/%1x%2/apps").arg(size.width()).arg(size.height());
}

bool writePng(const QString &path, const QPixmap &pixmap)
{
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return false;
    // Whole or not at all: a host may read the file the moment it appears.
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && pixmap.save(&file, "PNG") && file.commit();
}

} // namespace

IconThemeFolder::IconThemeFolder()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    // With no runtime folder, m_path stays empty and write() returns empty for every icon.
    if (runtime.isEmpty())
        return;
    m_dir = std::make_unique<QTemporaryDir>(runtime + QStringLiteral("/kestrion-tray-XXXXXX"));
    if (!m_dir->isValid()) {
        m_dir.reset();
        return;
    }
    m_path = m_dir->filePath(QStringLiteral("icons"));
}

IconThemeFolder::~IconThemeFolder() = default;

QString IconThemeFolder::write(const QIcon &icon)
{
    if (m_path.isEmpty())
        return {};
    // The counter makes each name new, e.g. kestrion-tray-1 then kestrion-tray-2, so a host never
    // reuses an icon it cached.
    const QString name = QStringLiteral("kestrion-tray-%1").arg(++m_written);
    const QDir folder(m_path);
    QSize largest;
    bool written = true;
    const QList<QSize> sizes = icon.availableSizes();
    for (const QSize &size : sizes) {
        // At a ratio of 1: the host wants the pixels, whatever the program's own scale.
        written = written
            && writePng(folder.filePath(sizeFolder(size) + u'/' + name + QStringLiteral(".png")),
                        icon.pixmap(size, 1.0));
        // Largest by width only; an icon with no sizes leaves it invalid, which fails the write.
        if (size.width() > largest.width())
            largest = size;
    }
    written = written && largest.isValid()
        && writePng(folder.filePath(name + QStringLiteral(".png")), icon.pixmap(largest, 1.0));
    // A partial write removes whatever files this name got, and the previous icon stays in place.
    if (!written) {
        removeIcon(name);
        return {};
    }
    // The old name goes only once the new one is whole.
    if (!m_name.isEmpty())
        removeIcon(m_name);
    m_name = name;
    return name;
}

void IconThemeFolder::removeIcon(const QString &name)
{
    const QString file = name + QStringLiteral(".png");
    QDir folder(m_path);
    folder.remove(file);
    if (!folder.cd(QStringLiteral("hicolor")))
        return;
    const QStringList sizes = folder.entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &size : sizes)
        folder.remove(size + QStringLiteral("/apps/") + file);
}
