#pragma once
// The glyphs App draws from the icon font, by name, so that one glyph keeps one
// meaning across the app. Screens take icons from here and never spell a code point.
//
//   const app::IconData& icon = app::AppConstants::circleInfo;
//   Icon { name: "circle-info" }   // QML, through the Icons singleton
#include <QtQml/qqmlregistration.h>

#include <QObject>
#include <QString>
#include <optional>
#include <span>
#include <string_view>

namespace app {

enum class IconFamily { solid, regular, brands };

struct IconData {
    char32_t codePoint;
    IconFamily family;
    // Drawn mirrored in a right-to-left layout: the glyph points a direction.
    bool matchTextDirection = false;
};

struct AppConstants {
    static constexpr IconData circleInfo{0xF05A, IconFamily::solid};
    static constexpr IconData triangleExclamation{0xF071, IconFamily::solid};
    static constexpr IconData circleExclamation{0xF06A, IconFamily::solid};
    static constexpr IconData circleCheck{0xF058, IconFamily::regular};
    static constexpr IconData circle{0xF111, IconFamily::regular};
    static constexpr IconData circleSolid{0xF111, IconFamily::solid};
    static constexpr IconData clockRotateLeft{0xF1DA, IconFamily::solid};
    static constexpr IconData circleXmark{0xF057, IconFamily::regular};
    static constexpr IconData idCard{0xF2C2, IconFamily::regular};
    static constexpr IconData wandMagicSparkles{0xE2CA, IconFamily::solid};
    static constexpr IconData headset{0xF590, IconFamily::solid};
    static constexpr IconData xmark{0xF00D, IconFamily::solid};
    static constexpr IconData copy{0xF0C5, IconFamily::regular};
    static constexpr IconData arrowsRotate{0xF021, IconFamily::solid};
    static constexpr IconData check{0xF00C, IconFamily::solid};
    static constexpr IconData link{0xF0C1, IconFamily::solid};
    static constexpr IconData circleArrowRight{0xF0A9, IconFamily::solid, true};
    static constexpr IconData circleArrowUp{0xF0AA, IconFamily::solid};
    static constexpr IconData chevronDown{0xF078, IconFamily::solid};
    static constexpr IconData rightToBracket{0xF2F6, IconFamily::solid, true};
    static constexpr IconData bagShopping{0xF290, IconFamily::solid};
    static constexpr IconData cartShopping{0xF07A, IconFamily::solid};
    static constexpr IconData tag{0xF02B, IconFamily::solid};
    static constexpr IconData plus{0x002B, IconFamily::solid};
    static constexpr IconData minus{0xF068, IconFamily::solid};
    static constexpr IconData wallet{0xF555, IconFamily::solid};
    static constexpr IconData receipt{0xF543, IconFamily::solid};
    static constexpr IconData circleMinus{0xF056, IconFamily::solid};
    static constexpr IconData circlePlus{0xF055, IconFamily::solid};
    static constexpr IconData gift{0xF06B, IconFamily::solid};
    static constexpr IconData arrowUp{0xF062, IconFamily::solid};
    static constexpr IconData locationDot{0xF3C5, IconFamily::solid};
    static constexpr IconData creditCard{0xF09D, IconFamily::regular};
    static constexpr IconData ccVisa{0xF1F0, IconFamily::brands};
    static constexpr IconData ccMastercard{0xF1F1, IconFamily::brands};
    static constexpr IconData ccAmex{0xF1F3, IconFamily::brands};
    static constexpr IconData ccDiscover{0xF1F2, IconFamily::brands};
    static constexpr IconData ccJcb{0xF24B, IconFamily::brands};
    static constexpr IconData alipay{0xF642, IconFamily::brands};
    static constexpr IconData weixin{0xF1D7, IconFamily::brands};
    static constexpr IconData letterK{0x004B, IconFamily::solid};
    static constexpr IconData letterA{0x0041, IconFamily::solid};
    static constexpr IconData letterZ{0x005A, IconFamily::solid};
    static constexpr IconData buildingColumns{0xF19C, IconFamily::solid};
    static constexpr IconData whatsapp{0xF232, IconFamily::brands};
    static constexpr IconData telegram{0xF2C6, IconFamily::brands};
    static constexpr IconData users{0xF0C0, IconFamily::solid};
    static constexpr IconData userPlus{0xF234, IconFamily::solid};
    static constexpr IconData dollarSign{0x0024, IconFamily::solid};
    static constexpr IconData userGroup{0xF500, IconFamily::solid};
    static constexpr IconData peopleGroup{0xE533, IconFamily::solid};
    static constexpr IconData handshake{0xF2B5, IconFamily::regular};
    static constexpr IconData earthAmericas{0xF57D, IconFamily::solid};
    static constexpr IconData medal{0xF5A2, IconFamily::solid};
    // The session-expired prompt's header: a lock with a small clock.
    static constexpr IconData lock{0xF023, IconFamily::solid};
    static constexpr IconData clock{0xF017, IconFamily::regular};
    // The app shell, the dashboard and the node picker.
    static constexpr IconData powerOff{0xF011, IconFamily::solid};
    static constexpr IconData store{0xF54E, IconFamily::solid};
    static constexpr IconData user{0xF007, IconFamily::regular};
    static constexpr IconData coins{0xF51E, IconFamily::solid};
    static constexpr IconData bell{0xF0F3, IconFamily::regular};
    static constexpr IconData globe{0xF0AC, IconFamily::solid};
    static constexpr IconData chevronRight{0xF054, IconFamily::solid, true};
    static constexpr IconData arrowLeft{0xF060, IconFamily::solid, true};
    static constexpr IconData shieldHalved{0xF3ED, IconFamily::solid};
    static constexpr IconData chartLine{0xF201, IconFamily::solid};
    static constexpr IconData terminal{0xF120, IconFamily::solid};
    static constexpr IconData server{0xF233, IconFamily::solid};
    static constexpr IconData star{0xF005, IconFamily::solid};
    static constexpr IconData circleDot{0xF192, IconFamily::solid};
    static constexpr IconData circleCheckSolid{0xF058, IconFamily::solid};
    static constexpr IconData ban{0xF05E, IconFamily::solid};
    static constexpr IconData signal{0xF012, IconFamily::solid};
    // The landing page's discovery steps.
    static constexpr IconData wifi{0xF1EB, IconFamily::solid};
    static constexpr IconData cloud{0xF0C2, IconFamily::solid};
    static constexpr IconData code{0xF121, IconFamily::solid};
    static constexpr IconData certificate{0xF0A3, IconFamily::solid};
    // The account forms, the legal documents and the speed rating.
    static constexpr IconData eye{0xF06E, IconFamily::solid};
    static constexpr IconData eyeSlash{0xF070, IconFamily::solid};
    static constexpr IconData fileLines{0xF15C, IconFamily::regular};
    static constexpr IconData gaugeHigh{0xF625, IconFamily::solid};
    static constexpr IconData starOutline{0xF005, IconFamily::regular};
    // The share-bonus sheet's system share.
    static constexpr IconData shareNodes{0xF1E0, IconFamily::solid};
    // The account pages: devices, the profile tab and the account page.
    static constexpr IconData tabletButton{0xF10A, IconFamily::solid};
    static constexpr IconData android{0xF17B, IconFamily::brands};
    static constexpr IconData laptop{0xF109, IconFamily::solid};
    static constexpr IconData desktop{0xF390, IconFamily::solid};
    static constexpr IconData mobileScreen{0xF3CF, IconFamily::solid};
    static constexpr IconData newspaper{0xF1EA, IconFamily::regular};
    static constexpr IconData file{0xF15B, IconFamily::regular};
    static constexpr IconData rightFromBracket{0xF2F5, IconFamily::solid, true};
    static constexpr IconData moon{0xF186, IconFamily::solid};
    static constexpr IconData sun{0xF185, IconFamily::solid};
    static constexpr IconData language{0xF1AB, IconFamily::solid};
    static constexpr IconData trashCan{0xF2ED, IconFamily::regular};
    static constexpr IconData key{0xF084, IconFamily::solid};
    static constexpr IconData calendar{0xF133, IconFamily::regular};
    // Support tickets and notices.
    static constexpr IconData circleQuestion{0xF059, IconFamily::regular};
    static constexpr IconData hourglassHalf{0xF252, IconFamily::solid};
    static constexpr IconData envelope{0xF0E0, IconFamily::regular};
    static constexpr IconData paperPlane{0xF1D8, IconFamily::solid};
    static constexpr IconData bellSolid{0xF0F3, IconFamily::solid};
    static constexpr IconData bullhorn{0xF0A1, IconFamily::solid};
    static constexpr IconData checkDouble{0xF560, IconFamily::solid};
};

struct IconEntry {
    std::string_view name;
    IconData icon;
};

// Every registry name ("circle-info", "circle-solid", "cc-visa", "letter-k", ...).
std::span<const IconEntry> iconRegistry();
std::optional<IconData> findIcon(std::string_view name);

// The resource path of the font file that draws `family` (":/kestrune/fonts/...").
QString iconFontFile(IconFamily family);
// Loads the three font files from App's resources into the font database once;
// false when one of them could not be loaded.
bool loadIconFonts();
// The family name to draw `family` with (after loadIconFonts) and its weight:
// solid and regular share one family and differ in weight.
QString iconFontFamily(IconFamily family);
int iconFontWeight(IconFamily family);  // a QFont::Weight
QString iconText(const IconData& icon);

// QML's view of the registry (the singleton Icons of Kestrune.Kit); an unknown
// name gives an empty glyph.
class IconsObject : public QObject {
    Q_OBJECT
    QML_NAMED_ELEMENT(Icons)
    QML_SINGLETON

public:
    explicit IconsObject(QObject* parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QString glyph(const QString& name) const;
    Q_INVOKABLE QString family(const QString& name) const;
    Q_INVOKABLE int weight(const QString& name) const;
    // Whether the glyph is drawn mirrored in a right-to-left layout.
    Q_INVOKABLE bool mirrors(const QString& name) const;
};

}  // namespace app
