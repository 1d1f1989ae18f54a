/*
 * Stores PNG bytes as files in album folders below one root, and keeps the library the whole
 * process shares. Both access methods and savePng() rest on the same test, writable(), which is
 * repeated at each call because access can change.
 */
#include "platform/media/photo_library.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace platform {

namespace {

std::shared_ptr<PhotoLibrary>& installed() {
    static std::shared_ptr<PhotoLibrary> library;
    return library;
}

}  // namespace

PhotoLibrary& photoLibrary() {
    auto& library = installed();
    // Made on first use, and again after a null library was set.
    if (!library) library = std::make_shared<FolderPhotoLibrary>();
    return *library;
}

// Drops the former library, so a reference taken earlier stays valid only while someone else owns
// it.
void setPhotoLibrary(std::shared_ptr<PhotoLibrary> library) { installed() = std::move(library); }

bool isSafeLibraryName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '-';
        if (!ok) return false;
    }
    return true;
}

FolderPhotoLibrary::FolderPhotoLibrary(QString root)
    : root_(root.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::PicturesLocation)
                           : std::move(root)) {}

// Access is what the file system allows: a probe file can be made in the folder.
bool FolderPhotoLibrary::writable() const {
    if (root_.isEmpty() || !QFileInfo(root_).isDir()) return false;
    // The probe gets a unique name and is removed when it goes out of scope.
    QTemporaryFile probe(QDir(root_).filePath(QStringLiteral(".access-XXXXXX")));
    return probe.open();
}

QCoro::Task<bool> FolderPhotoLibrary::hasAddAccess() { co_return writable(); }

QCoro::Task<bool> FolderPhotoLibrary::requestAddAccess() {
    // The result is not needed: writable() fails if the folder could not be made.
    if (!root_.isEmpty()) QDir().mkpath(root_);
    co_return writable();
}

QCoro::Task<base::Result<std::string>> FolderPhotoLibrary::savePng(QByteArray png, std::string album,
                                                                   std::string name) {
    using R = base::Result<std::string>;
    if (!isSafeLibraryName(album) || !isSafeLibraryName(name)) co_return R::failure("invalid image name");
    if (!writable()) co_return R::failure("the pictures folder cannot be written");
    const QDir root(root_);
    const QString albumPath = root.filePath(QString::fromStdString(album));
    if (!QDir().mkpath(albumPath)) co_return R::failure("the album folder cannot be made");
    // Links are resolved first, so that the folder comparison below is between real paths.
    const QString albumDir = QFileInfo(albumPath).canonicalFilePath();
    const QString target = QDir(albumDir).filePath(QString::fromStdString(name) + QStringLiteral(".png"));
    if (QFileInfo(target).absolutePath() != albumDir) co_return R::failure("invalid image name");
    // Written to a temporary file and renamed on commit: a failed save leaves an existing image of
    // that name intact, a successful one replaces it.
    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly) || file.write(png) != png.size() || !file.commit())
        co_return R::failure(file.errorString().toStdString());
    co_return R(target.toStdString());
}

}  // namespace platform
