/*
 * Turns icon names into glyph text, font family and weight, and registers the icon fonts with Qt.
 * Names are looked up in a compile-time table, while the font names sit in one process-wide record
 * that is filled on the first request for a family. The QML-facing methods hold no state: each
 * looks its name up again and hands the result to the free functions. Only the family path loads
 * fonts; glyph, weight and mirroring come from the table alone. A QGuiApplication must exist
 * before that first load, as Qt's font database requires it.
 */
#include "app/foundation/kit/icon_registry.h"

#include <QFontDatabase>
#include <QResource>
#include <QStringList>
#include <array>

#include "base/log.h"

namespace app {

namespace {

using C = AppConstants;

// The array size follows from the entries, so adding an icon takes one line here besides its
// constant. Names must be unique, because the lookup stops at the first match and a later
// duplicate would never be found. Two entries may share a code point and differ by family:
// "circle" and "circle-solid" are both 0xF111, regular and solid.
constexpr std::array kRegistry{
    IconEntry{"circle-info", C::circleInfo},
    IconEntry{"triangle-exclamation", C::triangleExclamation},
    IconEntry{"circle-exclamation", C::circleExclamation},
    IconEntry{"circle-check", C::circleCheck},
    IconEntry{"circle", C::circle},
    IconEntry{"circle-solid", C::circleSolid},
    IconEntry{"clock-rotate-left", C::clockRotateLeft},
    IconEntry{"circle-xmark", C::circleXmark},
    IconEntry{"id-card", C::idCard},
    IconEntry{"wand-magic-sparkles", C::wandMagicSparkles},
    IconEntry{"headset", C::headset},
    IconEntry{"xmark", C::xmark},
    IconEntry{"copy", C::copy},
    IconEntry{"arrows-rotate", C::arrowsRotate},
    IconEntry{"check", C::check},
    IconEntry{"link", C::link},
    IconEntry{"circle-arrow-right", C::circleArrowRight},
    IconEntry{"circle-arrow-up", C::circleArrowUp},
    IconEntry{"chevron-down", C::chevronDown},
    IconEntry{"right-to-bracket", C::rightToBracket},
    IconEntry{"bag-shopping", C::bagShopping},
    IconEntry{"cart-shopping", C::cartShopping},
    IconEntry{"tag", C::tag},
    IconEntry{"plus", C::plus},
    IconEntry{"minus", C::minus},
    IconEntry{"wallet", C::wallet},
    IconEntry{"receipt", C::receipt},
    IconEntry{"circle-minus", C::circleMinus},
    IconEntry{"circle-plus", C::circlePlus},
    IconEntry{"gift", C::gift},
    IconEntry{"arrow-up", C::arrowUp},
    IconEntry{"location-dot", C::locationDot},
    IconEntry{"credit-card", C::creditCard},
    IconEntry{"cc-visa", C::ccVisa},
    IconEntry{"cc-mastercard", C::ccMastercard},
    IconEntry{"cc-amex", C::ccAmex},
    IconEntry{"cc-discover", C::ccDiscover},
    IconEntry{"cc-jcb", C::ccJcb},
    IconEntry{"alipay", C::alipay},
    IconEntry{"weixin", C::weixin},
    IconEntry{"letter-k", C::letterK},
    IconEntry{"letter-a", C::letterA},
    IconEntry{"letter-z", C::letterZ},
    IconEntry{"building-columns", C::buildingColumns},
    IconEntry{"whatsapp", C::whatsapp},
    IconEntry{"telegram", C::telegram},
    IconEntry{"users", C::users},
    IconEntry{"user-plus", C::userPlus},
    IconEntry{"dollar-sign", C::dollarSign},
    IconEntry{"user-group", C::userGroup},
    IconEntry{"people-group", C::peopleGroup},
    IconEntry{"handshake", C::handshake},
    IconEntry{"earth-americas", C::earthAmericas},
    IconEntry{"medal", C::medal},
    IconEntry{"lock", C::lock},
    IconEntry{"clock", C::clock},
    IconEntry{"power-off", C::powerOff},
    IconEntry{"store", C::store},
    IconEntry{"user", C::user},
    IconEntry{"coins", C::coins},
    IconEntry{"bell", C::bell},
    IconEntry{"globe", C::globe},
    IconEntry{"chevron-right", C::chevronRight},
    IconEntry{"arrow-left", C::arrowLeft},
    IconEntry{"shield-halved", C::shieldHalved},
    IconEntry{"chart-line", C::chartLine},
    IconEntry{"terminal", C::terminal},
    IconEntry{"server", C::server},
    IconEntry{"star", C::star},
    IconEntry{"circle-dot", C::circleDot},
    IconEntry{"circle-check-solid", C::circleCheckSolid},
    IconEntry{"ban", C::ban},
    IconEntry{"signal", C::signal},
    IconEntry{"wifi", C::wifi},
    IconEntry{"cloud", C::cloud},
    IconEntry{"code", C::code},
    IconEntry{"certificate", C::certificate},
    IconEntry{"eye", C::eye},
    IconEntry{"eye-slash", C::eyeSlash},
    IconEntry{"file-lines", C::fileLines},
    IconEntry{"gauge-high", C::gaugeHigh},
    IconEntry{"star-outline", C::starOutline},
    IconEntry{"share-nodes", C::shareNodes},
    IconEntry{"tablet-button", C::tabletButton},
    IconEntry{"android", C::android},
    IconEntry{"laptop", C::laptop},
    IconEntry{"desktop", C::desktop},
    IconEntry{"mobile-screen", C::mobileScreen},
    IconEntry{"newspaper", C::newspaper},
    IconEntry{"file", C::file},
    IconEntry{"right-from-bracket", C::rightFromBracket},
    IconEntry{"moon", C::moon},
    IconEntry{"sun", C::sun},
    IconEntry{"language", C::language},
    IconEntry{"trash-can", C::trashCan},
    IconEntry{"key", C::key},
    IconEntry{"calendar", C::calendar},
    IconEntry{"circle-question", C::circleQuestion},
    IconEntry{"hourglass-half", C::hourglassHalf},
    IconEntry{"envelope", C::envelope},
    IconEntry{"paper-plane", C::paperPlane},
    IconEntry{"bell-solid", C::bellSolid},
    IconEntry{"bullhorn", C::bullhorn},
    IconEntry{"check-double", C::checkDouble},
};

// Outcome of the single load attempt. The tried flag tells "not attempted yet" from "attempted and
// failed", which ok alone could not.
struct LoadedFonts {
    bool tried = false;
    bool ok = false;
    QString free;  // solid and regular
    QString brands;
};

// A function-local static is built on first use, so callers do not depend on the initialisation
// order of other globals.
LoadedFonts& fonts() {
    static LoadedFonts f;
    return f;
}

// Registers one font file and answers the first family name it provides. An empty string means
// failure, which loadIconFonts tests for.
QString addFont(IconFamily family) {
    const QString path = iconFontFile(family);
    // The fonts are stored uncompressed: the database reads them in place from
    // the library's pages instead of holding a decompressed copy for good.
    const QResource resource(path);
    // fromRawData wraps the bytes without copying them, so they must stay mapped while the font is
    // registered. A compressed resource would expose packed bytes here, so it is loaded by path
    // instead; a missing one takes the same route and ends with id -1.
    const int id =
        resource.isValid() && resource.compressionAlgorithm() == QResource::NoCompression
            ? QFontDatabase::addApplicationFontFromData(QByteArray::fromRawData(
                  reinterpret_cast<const char*>(resource.data()), static_cast<qsizetype>(resource.size())))
            : QFontDatabase::addApplicationFont(path);
    const QStringList families = id >= 0 ? QFontDatabase::applicationFontFamilies(id) : QStringList();
    // Covers both a rejected file (id -1) and a file that registered without any family.
    if (families.isEmpty()) {
        base::logError("Icons", "cannot load the icon font " + path.toStdString());
        return {};
    }
    return families.first();
}

}  // namespace

std::span<const IconEntry> iconRegistry() { return kRegistry; }

// Exact, case-sensitive linear search: "circle-info" is found, "Circle-Info" gives nullopt. The
// icon is returned by value, so the result does not depend on the lifetime of the name passed in.
std::optional<IconData> findIcon(std::string_view name) {
    for (const IconEntry& entry : kRegistry)
        if (entry.name == name) return entry.icon;
    return std::nullopt;
}

QString iconFontFile(IconFamily family) {
    switch (family) {
        case IconFamily::solid:
            return QStringLiteral(":/kestrune/fonts/fa-solid-900.ttf");
        case IconFamily::regular:
            return QStringLiteral(":/kestrune/fonts/fa-regular-400.ttf");
        // Brands leaves the switch for the final return, which gives the function a value on every
        // path without a default label.
        case IconFamily::brands:
            break;
    }
    return QStringLiteral(":/kestrune/fonts/fa-brands-400.ttf");
}

bool loadIconFonts() {
    LoadedFonts& f = fonts();
    if (f.tried) return f.ok;
    // Set before loading, so a failure is remembered too: later calls repeat the first outcome
    // rather than registering the files again.
    f.tried = true;
    const QString solid = addFont(IconFamily::solid);
    const QString regular = addFont(IconFamily::regular);
    f.brands = addFont(IconFamily::brands);
    // Solid and regular are drawn under one family name, so either file can supply it. If solid
    // fails and regular loads, the name comes from regular while ok is still false.
    f.free = solid.isEmpty() ? regular : solid;
    f.ok = !solid.isEmpty() && !regular.isEmpty() && !f.brands.isEmpty();
    return f.ok;
}

QString iconFontFamily(IconFamily family) {
    // The result is ignored on purpose of partial use: if only brands failed, solid and regular
    // icons still get their family, and brands gets an empty name.
    loadIconFonts();
    return family == IconFamily::brands ? fonts().brands : fonts().free;
}

// Weight picks the face inside the shared family: Black is 900 and Normal is 400, matching the
// solid and regular font files. Brands uses 400 as well.
int iconFontWeight(IconFamily family) { return family == IconFamily::solid ? QFont::Black : QFont::Normal; }

QString iconText(const IconData& icon) {
    const char32_t cp = icon.codePoint;
    // The length of 1 is explicit because a single code point has no terminator after it.
    return QString::fromUcs4(&cp, 1);
}

QString IconsObject::glyph(const QString& name) const {
    const auto icon = findIcon(name.toStdString());
    return icon ? iconText(*icon) : QString();
}

// An unknown name returns an empty family without triggering the font load.
QString IconsObject::family(const QString& name) const {
    const auto icon = findIcon(name.toStdString());
    return icon ? iconFontFamily(icon->family) : QString();
}

int IconsObject::weight(const QString& name) const {
    const auto icon = findIcon(name.toStdString());
    // An unknown name is treated as regular and so gets weight 400.
    return iconFontWeight(icon ? icon->family : IconFamily::regular);
}

bool IconsObject::mirrors(const QString& name) const {
    const auto icon = findIcon(name.toStdString());
    // For example, "chevron-right" answers true, while "chevron-down" and unknown names answer
    // false.
    return icon && icon->matchTextDirection;
}

}  // namespace app
