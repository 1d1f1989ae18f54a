// The invite tab against the development backend: the code card and its link
// rows, copy and share (not while the code is loading), the poster shared as a
// PNG of its on-screen size whose QR code reads back the short link, the
// poster saved into the album of a pictures folder of the test's own (and
// refused when that folder cannot be written), and screenshots of the tab and
// the poster in light, dark and Arabic.
#include "app/screens/wallet/referral_page/referral_invite.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include "platform/media/photo_library.h"
#include "platform/system/clipboard.h"
#include "platform/system/share_sheet.h"
#include "tests/app/screens/wallet/referral_page/referral_page_fixture.h"
#include "tests/support/qr_decode.h"

using namespace referraltest;

namespace {

// Opens the referral page with recording fakes for sharing and the clipboard, and with a photo
// library that writes into a temporary folder. The fakes are shared with the platform layer, so a
// test can read what the page handed over and change how a share turns out.
struct InviteTab : ReferralPage {
    std::shared_ptr<platform::FakeShareSheet> shares = std::make_shared<platform::FakeShareSheet>();
    std::shared_ptr<platform::FakeClipboard> board = std::make_shared<platform::FakeClipboard>();
    QTemporaryDir pictures;

    // Set in the constructor, which runs before SetUp.
    InviteTab() { windowSize = QSize(900, 1000); }
    void SetUp() override {
        // The three services are in place before the base class sets up the page, so the page
        // cannot reach the real clipboard, share sheet or pictures folder.
        platform::setShareSheet(shares);
        platform::setClipboard(board);
        platform::setPhotoLibrary(std::make_shared<platform::FolderPhotoLibrary>(pictures.path()));
        ReferralPage::SetUp();
        // The rows depend on data from the backend, so the tests begin only when the short link is
        // on screen.
        ASSERT_TRUE(waitUntil([&] { return onScreen(item("referral-link-short")); }));
    }
    void TearDown() override {
        // The page goes first, while its services are still there; then the global services are
        // reset so that no fake carries over into the next test.
        ReferralPage::TearDown();
        platform::setShareSheet(nullptr);
        platform::setClipboard(nullptr);
        platform::setPhotoLibrary(nullptr);
    }
    // Gives null when the page is not open. The object is looked up by its object name below the
    // page, and tests call its methods directly where no tap would give the input they need.
    QObject* actions() {
        QQuickItem* page = item("page-referral");
        return page ? page->findChild<QObject*>("referral-share-actions") : nullptr;
    }
    // Lists files at any depth with paths relative to the root, so the album's folder name is part
    // of each result. The order is whatever the file system gives.
    QStringList files(const QString& root) {
        QStringList out;
        QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) out << QDir(root).relativeFilePath(it.next());
        return out;
    }
};

}  // namespace

TEST_F(InviteTab, CodeCardLinkRowsCopyAndShare) {
    EXPECT_EQ(textOf("referral-code"), "ANN42");
    EXPECT_EQ(textOf("referral-tier"), "Silver");
    // The short link on the rule's first spare domain, above the website link.
    EXPECT_EQ(textOf("referral-link-short-text"), "https://kst.test/27272727/ANN42");
    EXPECT_EQ(textOf("referral-link-website-text"), "https://www.kestrune.test/r/ANN42");
    // The column places the rows at its next polish, after both texts are set.
    EXPECT_TRUE(waitUntil([&] {
        return item("referral-link-short")->mapToScene({0, 0}).y() <
               item("referral-link-website")->mapToScene({0, 0}).y();
    }));

    click("referral-copy-code");
    // The fake keeps each copied text in order, so the growing count shows that this click was
    // handled and that it copied once.
    ASSERT_TRUE(waitUntil([&] { return board->texts.size() == 1; }));
    EXPECT_EQ(board->texts[0], "ANN42");
    EXPECT_EQ(toast(), "Code copied!");
    click("referral-link-website-copy");
    ASSERT_TRUE(waitUntil([&] { return board->texts.size() == 2; }));
    EXPECT_EQ(board->texts[1], "https://www.kestrune.test/r/ANN42");
    EXPECT_EQ(toast(), "Link copied!");

    click("referral-link-short-share");
    ASSERT_TRUE(waitUntil([&] { return shares->texts.size() == 1; }));
    // A shared link has the code on a line of its own above it; the poster's share sends the link
    // alone.
    EXPECT_EQ(shares->texts[0], "Referral Code: ANN42\nhttps://kst.test/27272727/ANN42");
    // Texts, files and anchors are recorded side by side, one entry for each share, so a share of
    // text has an empty file list.
    EXPECT_TRUE(shares->files[0].empty());
    EXPECT_GT(shares->anchors[0].width(), 1) << "anchored at the invite tab";
    // A sheet that cannot tell what became of the text (the desktop's, which puts
    // it on the clipboard) is answered with what was done.
    shares->outcome = platform::ShareOutcome::unknown;
    click("referral-link-website-share");
    ASSERT_TRUE(waitUntil([&] { return shares->texts.size() == 2; }));
    ASSERT_TRUE(waitUntil([&] { return toast() == "Copied to clipboard"; })) << toast().toStdString();
}

TEST_F(InviteTab, NothingIsCopiedOrSharedWhileTheCodeLoads) {
    // The calls below need a real object; without this check a missing one would look like a page
    // that rightly did nothing.
    ASSERT_TRUE(actions());
    // The "..." is what stands in for the code until it has loaded. Each action has to refuse it
    // by itself, as the calls go past whatever the buttons may do.
    QMetaObject::invokeMethod(actions(), "copyCode", Q_ARG(QString, "..."));
    QMetaObject::invokeMethod(actions(), "copyLink", Q_ARG(QString, "..."),
                              Q_ARG(QString, "https://www.kestrune.test"));
    // A blank code is refused just like the dots.
    QMetaObject::invokeMethod(actions(), "shareText", Q_ARG(QString, " "),
                              Q_ARG(QString, "https://www.kestrune.test"), Q_ARG(QQuickItem*, nullptr));
    QMetaObject::invokeMethod(actions(), "sharePoster", Q_ARG(QQuickItem*, item("referral-poster")),
                              Q_ARG(QString, "..."), Q_ARG(QString, "https://www.kestrune.test"),
                              Q_ARG(QQuickItem*, nullptr));
    // Lets a frame pass before checking that nothing happened, so work put off to the next frame
    // would still be caught.
    nextFrame();
    EXPECT_TRUE(board->texts.empty());
    EXPECT_TRUE(shares->texts.empty());
}

TEST_F(InviteTab, SharingThePosterHandsOverItsPngAndLink) {
    QQuickItem* poster = item("referral-poster");
    ASSERT_TRUE(onScreen(poster));
    EXPECT_LE(poster->width(), 360) << "the card at most 360 wide";
    EXPECT_GT(poster->width(), 250);
    click("referral-share-poster");
    ASSERT_TRUE(waitUntil([&] { return shares->texts.size() == 1; }));
    EXPECT_EQ(shares->texts[0], "https://kst.test/27272727/ANN42");
    ASSERT_EQ(shares->files[0].size(), 1u);
    const platform::ShareFile& file = shares->files[0][0];
    EXPECT_EQ(file.mimeType, "image/png");
    QImage image;
    // The bytes are decoded as PNG, so the declared type is checked against the real content.
    ASSERT_TRUE(image.loadFromData(file.bytes, "PNG"));
    // The height is rounded up, so a card 480.2 high gives 481 rows and its last partial row is
    // not cut off.
    EXPECT_EQ(image.size(), QSize(qRound(poster->width()), qCeil(poster->height())));
    // Reading the code back proves that the rendered picture can be scanned, and that it holds the
    // same link as the shared text.
    EXPECT_EQ(testsupport::decodeQrCodes(image), QStringList{"https://kst.test/27272727/ANN42"});
    EXPECT_EQ(toast(), "") << "a share shows no message";
}

TEST_F(InviteTab, SavingThePosterWritesIntoTheAlbum) {
    // Taken before the save, as a lower bound for the time in the file name.
    const std::int64_t before = base::UtcTime::now().epochMs();
    QMetaObject::invokeMethod(actions(), "savePoster", Q_ARG(QQuickItem*, item("referral-poster")),
                              Q_ARG(QString, "ANN42"));
    ASSERT_TRUE(waitUntil([&] { return toast() == "QR code saved to gallery"; }));
    const QStringList saved = files(pictures.path());
    ASSERT_EQ(saved.size(), 1);
    // The name is the album folder, a fixed prefix, the code and the time in milliseconds, which
    // has 13 digits for present dates.
    const QRegularExpressionMatch m =
        QRegularExpression("^Kestrune/ostrel_referral_ANN42_(\\d{13})\\.png$").match(saved[0]);
    ASSERT_TRUE(m.hasMatch()) << saved[0].toStdString();
    EXPECT_GE(m.captured(1).toLongLong(), before);
    QImage image(pictures.path() + "/" + saved[0]);
    // Read from the file on disk, so the picture is known to have been written whole.
    EXPECT_EQ(testsupport::decodeQrCodes(image), QStringList{"https://kst.test/27272727/ANN42"});

    // A code that names folders stays one file name inside the album.
    QMetaObject::invokeMethod(actions(), "savePoster", Q_ARG(QQuickItem*, item("referral-poster")),
                              Q_ARG(QString, "../../x/../Y"));
    // Waiting for a second file also shows that the first one was not overwritten.
    ASSERT_TRUE(waitUntil([&] { return files(pictures.path()).size() == 2; }));
    for (const QString& f : files(pictures.path()))
        EXPECT_TRUE(f.startsWith("Kestrune/ostrel_referral_")) << f.toStdString();
    // Dots and slashes are taken out and the rest is joined, so "../../x/../Y" leaves "xY".
    EXPECT_TRUE(
        files(pictures.path()).filter(QRegularExpression("ostrel_referral_xY_\\d{13}\\.png$")).size() == 1);
}

TEST_F(InviteTab, ARefusedPicturesFolderShowsThePermissionMessage) {
    // A plain file stands where the library expects its folder. No folder can be created below a
    // file, so the save fails whatever rights the user running the test has.
    const QString blocked = pictures.path() + "/blocked";
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // Replaces the library from SetUp for this test only; TearDown resets it.
    platform::setPhotoLibrary(std::make_shared<platform::FolderPhotoLibrary>(blocked));
    QMetaObject::invokeMethod(actions(), "savePoster", Q_ARG(QQuickItem*, item("referral-poster")),
                              Q_ARG(QString, "ANN42"));
    ASSERT_TRUE(waitUntil([&] { return toast() == "Permission denied to save images"; }));
    // The blocking file is still the only one, so the failed save left nothing behind.
    EXPECT_EQ(files(pictures.path()), QStringList{"blocked"});
}

TEST_F(InviteTab, Screenshots) {
    // Pictures go under the build folder when the environment names it, and otherwise under the
    // system's temporary folder.
    const QString out =
        qEnvironmentVariable("KESTRUNE_BINARY_DIR", QDir::tempPath()) + "/test-output/referral";
    // Takes two pictures for each setting: one through savePicture, and the poster alone as its
    // own capture method renders it.
    const auto shoot = [&](const QString& suffix) {
        savePicture(QString("referral-invite-%1.png").arg(suffix));
        auto* poster = qobject_cast<QQuickItem*>(item("referral-poster"));
        QImage image;
        // A return value can only be had from a direct call, so the image is ready when this
        // returns.
        QMetaObject::invokeMethod(poster, "capture", Q_RETURN_ARG(QImage, image));
        EXPECT_TRUE(image.save(out + QString("/referral-poster-%1.png").arg(suffix)));
    };
    ASSERT_TRUE(composed->settingsStore()->setThemeMode(app::ThemeMode::light).ok());
    shoot("light");
    ASSERT_TRUE(composed->settingsStore()->setThemeMode(app::ThemeMode::dark).ok());
    shoot("dark");
    ASSERT_TRUE(composed->settingsStore()->setAppLanguage("ar").ok());
    ASSERT_TRUE(waitUntil([&] { return localeName() == "ar"; }));
    // The page is closed and opened again after the language has changed, so it is built anew in
    // Arabic before its picture is taken.
    composed->router()->pop();
    openReferral();
    ASSERT_TRUE(waitUntil([&] { return onScreen(item("referral-link-short")); }));
    shoot("dark-ar");
}

TEST(InviteTexts, LinksDaysAndImageNames) {
    using app::inviteLinks;
    // The code is trimmed, and the first domain that is not empty is used once its blanks, scheme,
    // capitals and path are gone.
    const auto links =
        inviteLinks(" ANN42 ", {"", " HTTPS://Go.Example.test/x "}, "https://www.kestrune.test");
    EXPECT_EQ(links.shortLink, "https://go.example.test/27272727/ANN42");
    EXPECT_EQ(links.posterLink(), links.shortLink);
    // The placeholder makes the links unusable even though the domain is fine.
    const auto loading = inviteLinks("...", {"go.example.test"}, "https://www.kestrune.test");
    EXPECT_FALSE(loading.usable);
    EXPECT_EQ(loading.posterLink(), "https://www.kestrune.test") << "the bare website while the code loads";
    // A domain with no host gives no short link, so the poster falls back to the website link,
    // which still carries the code.
    EXPECT_EQ(inviteLinks("ANN42", {"https://"}, "https://www.kestrune.test").posterLink(),
              "https://www.kestrune.test/r/ANN42");

    // The default is 1 day, used when the bonus is absent or its days are missing or not a number,
    // as with the string "3". Entries that are not objects or have another name are skipped. A
    // number is taken as it stands, so 2.9 is not rounded, and 0 and -1 do not turn into the
    // default.
    const struct {
        const char* bonuses;
        double days;
    } days[] = {
        {R"([])", 1},
        {R"([{"name":"refer_bonus"}])", 1},
        {R"([{"name":"refer_bonus","days":"3"}])", 1},
        {R"([7, {"name":"other","days":5}, {"name":"refer_bonus","days":2.9}])", 2.9},
        {R"([{"name":"refer_bonus","days":0}])", 0},
        {R"([{"name":"refer_bonus","days":-1}])", -1},
    };
    for (const auto& c : days)
        EXPECT_EQ(app::referBonusDays(base::Json::parse(c.bonuses)), c.days) << c.bonuses;

    EXPECT_EQ(app::posterImageName("ANN42", 1700000000123), "ostrel_referral_ANN42_1700000000123");
    // Only plain letters, digits, underscores and hyphens of the code are kept: the dots, slashes,
    // backslash, blank and "é" vanish, which leaves "abcd_-1".
    EXPECT_EQ(app::posterImageName("../a/b\\c d_é-1", 1700000000123),
              "ostrel_referral_abcd_-1_1700000000123");
}
