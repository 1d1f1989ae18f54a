// The QR and poster renderers read back by a QR decoder, the photo library's
// albums under a pictures folder of the test's own, and the desktop share
// sheet's hand-over of a file and a text.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QCoro/QCoroTask>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <optional>

#include "platform/media/photo_library.h"
#include "platform/media/poster_renderer.h"
#include "platform/media/qr_renderer.h"
#include "platform/system/share_sheet.h"
#include "tests/support/qr_decode.h"

namespace {

// Carries a task's result out through a reference, so the caller's optional must live until the
// task has finished. The inner task is taken by value and so lives in this coroutine's own frame.
QCoro::Task<void> into(std::optional<base::Result<std::string>>& out,
                       QCoro::Task<base::Result<std::string>> task) {
    out.emplace(co_await task);
}

// The overloads let the tests write run(...) for each kind of task; the task's result type picks
// the one that blocks on it.
bool run(QCoro::Task<bool> task) { return QCoro::waitFor(std::move(task)); }
platform::FileShareResult run(QCoro::Task<platform::FileShareResult> task) {
    return QCoro::waitFor(std::move(task));
}

base::Result<std::string> run(QCoro::Task<base::Result<std::string>> task) {
    std::optional<base::Result<std::string>> out;
    QCoro::waitFor(into(out, std::move(task)));
    // The optional is filled by now, because waitFor returns only after the helper has finished.
    return std::move(*out);
}

// Everything but the link is fixed, so a code that does not read back points to the link or the
// width. The advisory text is long on purpose, to make the layout wrap.
platform::PosterContent poster(const QString& link) {
    platform::PosterContent c;
    c.title = "Kestrune";
    c.tagline = "AI Agent Security & Privacy Relay";
    c.codeLabel = "Referral Code:";
    c.code = "ANN42";
    c.offerLead = "Using Code for Extra";
    c.offerDays = "3";
    c.offerEnd = "Days Free";
    c.qrLink = link;
    c.platformsHeading = "Supported AI Platforms";
    c.platforms = QString("One,Two,Three,Four,Five,Six,Seven,Eight,Nine,Ten,Eleven").split(',');
    c.advisory = "An advisory line long enough to wrap onto a second line in a narrow poster";
    c.contact = "support@kestrune.test";
    c.tierColor = QColor("#CD7F32");
    QImage logo(512, 512, QImage::Format_ARGB32);
    logo.fill(QColor("#3366CC"));
    c.logo = logo;
    c.font = QGuiApplication::font();
    c.monoFont = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    return c;
}

// Lists files at any depth, hidden ones included, relative to the root. A file left in the wrong
// place shows up in the comparison; an empty folder does not.
QStringList filesUnder(const QString& root) {
    QStringList out;
    QDirIterator it(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) out << QDir(root).relativeFilePath(it.next());
    return out;
}

}  // namespace

TEST(PosterRenderer, ImageHasTheLogicalSizeAndItsQrCodeReadsBack) {
    // The second link is full of percent escapes, which have to come back exactly as written,
    // neither decoded nor escaped again.
    const QString links[] = {"https://go.example.test/27272727/ANN42",
                             "https://www.kestrune.test/r/A%2FB%3F%23%20%C3%A9"};
    for (const QString& link : links) {
        for (const int width : {360, 280}) {
            const platform::PosterContent content = poster(link);
            const QImage image = platform::renderPoster(content, width);
            ASSERT_FALSE(image.isNull());
            EXPECT_EQ(image.width(), width);
            // The computed height can be fractional, and the image rounds it up so that the last
            // row is not cut off.
            EXPECT_EQ(image.height(), static_cast<int>(std::ceil(platform::posterHeight(content, width))));
            // With a ratio of 1, the width and height checked above are real pixels.
            EXPECT_EQ(image.devicePixelRatio(), 1.0);
            // Comparing with a list of one also demands that exactly one code is found in the
            // picture.
            EXPECT_EQ(testsupport::decodeQrCodes(image), QStringList{link})
                << link.toStdString() << " at " << width;
            // The PNG holds the same picture.
            QImage back;
            ASSERT_TRUE(back.loadFromData(platform::encodePng(image), "PNG"));
            // Only the size is compared after the round trip, not the pixels.
            EXPECT_EQ(back.size(), image.size());
        }
    }
    // Failure is reported through empty values: a width of 0 gives a null image, and a null image
    // gives no PNG bytes.
    EXPECT_TRUE(platform::renderPoster(poster("x"), 0).isNull());
    EXPECT_TRUE(platform::encodePng(QImage()).isEmpty());
}

TEST(QrRenderer, RoundModulesWithALogoStillRead) {
    const platform::QrMatrix code = platform::encodeQrCode("https://go.example.test/27272727/ANN42");
    ASSERT_GT(code.size, 0);
    QImage image(240, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    platform::QrLook look;
    look.color = QColor("#7B1FA2");
    QImage logo(64, 64, QImage::Format_RGB32);
    logo.fill(Qt::black);
    look.logo = logo;
    // The logo hides modules in the middle of the code, so reading it depends on the error
    // correction making up for them.
    look.logoSide = 24;
    look.logoMargin = 4;
    // The code fills a 200 pixel square set 20 pixels in from each edge of the 240 pixel image.
    // That leaves the white border a decoder needs to find it.
    platform::paintQrCode(painter, QRectF(20, 20, 200, 200), code, look);
    // Painting has to be over before the image is handed to the decoder.
    painter.end();
    EXPECT_EQ(testsupport::decodeQrCodes(image), QStringList{"https://go.example.test/27272727/ANN42"});
    // Drawn as circles: a finder pattern's corner module stays white.
    EXPECT_EQ(image.pixelColor(21, 21), QColor(Qt::white));
}

TEST(PhotoLibrary, SavesIntoTheAlbumFolderOnly) {
    QTemporaryDir root;
    platform::FolderPhotoLibrary library(root.path() + "/Pictures");
    EXPECT_FALSE(run(library.hasAddAccess())) << "no pictures folder yet";
    // Asking for access creates the folder whose absence made the check above fail.
    ASSERT_TRUE(run(library.requestAddAccess()));
    // The length is given because the data is binary; these nine bytes are no real picture. The
    // library stores what it gets without decoding it.
    const QByteArray png("\x89PNG fake", 9);
    const auto saved = run(library.savePng(png, "Kestrune", "ostrel_referral_ANN42_1700000000000"));
    ASSERT_TRUE(saved.ok()) << saved.error();
    EXPECT_EQ(QString::fromStdString(saved.value()),
              root.path() + "/Pictures/Kestrune/ostrel_referral_ANN42_1700000000000.png");
    QFile file(QString::fromStdString(saved.value()));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), png);

    // Names that could leave the album, or name another folder, are refused.
    for (const std::string bad : {"../escaped", "a/b", "..", "", "x\\y", "name.png"}) {
        // Each bad name is tried both as the file name and as the album. "name.png" is refused
        // too: the library adds the extension itself.
        EXPECT_FALSE(run(library.savePng(png, "Kestrune", bad)).ok()) << bad;
        EXPECT_FALSE(run(library.savePng(png, bad, "ok")).ok()) << bad;
    }
    // The listing starts at the temporary root, above the pictures folder. A file that
    // "../escaped" had put one level up from the album or from the pictures folder would still be
    // seen here.
    EXPECT_EQ(filesUnder(root.path()),
              QStringList{"Pictures/Kestrune/ostrel_referral_ANN42_1700000000000.png"});
}

TEST(PhotoLibrary, ARefusedFolderGetsNothing) {
    QTemporaryDir root;
    // A file where the pictures folder should be: nothing can be made under it.
    QFile blocker(root.path() + "/Pictures");
    // Opening for writing is what creates the empty file.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    platform::FolderPhotoLibrary library(root.path() + "/Pictures");
    EXPECT_FALSE(run(library.hasAddAccess()));
    EXPECT_FALSE(run(library.requestAddAccess()));
    EXPECT_FALSE(run(library.savePng(QByteArray("x"), "Kestrune", "a")).ok());
    // The blocking file is still there as a file, so it was not replaced by a folder either.
    EXPECT_EQ(filesUnder(root.path()), QStringList{"Pictures"});
}

TEST(ShareSheet, DesktopWritesTheFileAndPutsTheTextOnTheClipboard) {
    QTemporaryDir folder;
    platform::ClipboardShareSheet sheet(folder.path() + "/out");
    std::vector<platform::ShareFile> files;
    // The name climbs two folders up; only its last part, poster.png, may be used.
    files.push_back({QByteArray("png bytes"), "image/png", "../../poster.png"});
    const platform::FileShareResult result =
        run(sheet.shareFiles("https://go.example.test/27272727/ANN42", std::move(files), QRect(0, 0, 1, 1)));
    // The outcome stays unknown even though the file was written and the text was copied.
    EXPECT_EQ(result.outcome, platform::ShareOutcome::unknown);
    ASSERT_EQ(result.savedPaths.size(), 1u);
    EXPECT_EQ(QString::fromStdString(result.savedPaths[0]), folder.path() + "/out/poster.png")
        << "no folders from the name";
    // The "out" folder did not exist before, so the sheet made it, and nothing landed outside it.
    EXPECT_EQ(filesUnder(folder.path()), QStringList{"out/poster.png"});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "https://go.example.test/27272727/ANN42");
}
