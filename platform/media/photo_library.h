#pragma once
// The photo library: albums of saved images. On the desktop an album is a
// folder under the user's pictures folder and access means that folder can be
// written. A name or album is only letters, digits, "_" and "-", so a save
// never leaves its album folder. Tests point it at a folder of their own.
#include <QByteArray>
#include <QCoro/QCoroTask>
#include <QString>
#include <memory>
#include <string>

#include "base/result.h"

namespace platform {

class PhotoLibrary {
public:
    virtual ~PhotoLibrary() = default;
    // Whether App may add images (the plain access, not album access).
    virtual QCoro::Task<bool> hasAddAccess() = 0;
    // Asks for that access; answers whether it is granted now.
    virtual QCoro::Task<bool> requestAddAccess() = 0;
    // Saves PNG bytes under `name` into `album`; answers where it went.
    virtual QCoro::Task<base::Result<std::string>> savePng(QByteArray png, std::string album,
                                                           std::string name) = 0;
};

// The process's library: the pictures folder's unless a test set another.
PhotoLibrary& photoLibrary();
void setPhotoLibrary(std::shared_ptr<PhotoLibrary> library);

// Only [A-Za-z0-9_-] and not empty.
bool isSafeLibraryName(const std::string& name);

class FolderPhotoLibrary : public PhotoLibrary {
public:
    // `root`: the pictures folder; empty: the user's.
    explicit FolderPhotoLibrary(QString root = {});

    QCoro::Task<bool> hasAddAccess() override;
    QCoro::Task<bool> requestAddAccess() override;
    QCoro::Task<base::Result<std::string>> savePng(QByteArray png, std::string album,
                                                   std::string name) override;

    const QString& root() const { return root_; }

private:
    bool writable() const;

    QString root_;
};

}  // namespace platform
