/*
 * Hands out one shared function that asks Qt at each call, so translators installed later still
 * count.
 */
#include "TranslatedWording.h"

#include <QCoreApplication>

#include "Cp1251Codec.h"

namespace kkm {

const Wording& TranslatedWording() {
    static const Wording wording = [](const char* english, int n) {
        return ToCp1251(QCoreApplication::translate("Finding", english, nullptr, n));
    };
    return wording;
}

}  // namespace kkm
