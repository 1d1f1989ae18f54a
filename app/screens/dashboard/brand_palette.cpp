/*
 * Returns one of two fixed colour sets, for the dark or the light theme; the values follow
 * BrandPalette's field order, so reordering its fields means reordering both lists.
 */
#include "app/screens/dashboard/brand_palette.h"

namespace app {

BrandPalette brandPaletteOf(bool dark) {
    if (dark)
        return {QColor("#08111F"), QColor("#070E1A"), QColor("#101D2E"), QColor("#163345"), QColor("#E6F5FF"),
                QColor("#8DA5BC"), QColor("#7DE2EE"), QColor("#5FB5D6"), QColor("#20364A"), true};
    return {QColor("#F1F7FB"), QColor("#E8F1F7"), QColor("#FFFFFF"), QColor("#E0F1F7"), QColor("#0B1B2E"),
            QColor("#5B7288"), QColor("#0E86A3"), QColor("#0B6E86"), QColor("#C6D9E4"), false};
}

}  // namespace app
