/*
 * Lists installed font families through fontconfig, with each object held by a unique_ptr that
 * frees it on every return path. The configuration is loaded anew on each call.
 */
#include "platform/screen_fonts.h"

#include <fontconfig/fontconfig.h>

#include <memory>

namespace korvale::platform {

std::vector<std::string> FontconfigScreenFonts::Fonts() {
    std::vector<std::string> names;
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return names;
    // Declared first so that it is destroyed last, after the objects used with it.
    std::unique_ptr<FcConfig, decltype(&FcConfigDestroy)> config_owner(config, &FcConfigDestroy);
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(FcPatternCreate(), &FcPatternDestroy);
    std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> objects(FcObjectSetBuild(FC_FAMILY, nullptr),
                                                                        &FcObjectSetDestroy);
    if (!pattern || !objects) return names;
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> set(FcFontList(config, pattern.get(), objects.get()),
                                                                &FcFontSetDestroy);
    if (!set) return names;
    for (int i = 0; i < set->nfont; ++i) {
        FcChar8* family = nullptr;
        // One font may carry several family names, so n counts up until none matches. The pattern
        // owns the string, which is copied before the set is freed.
        for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n) {
            names.emplace_back(reinterpret_cast<const char*>(family));
        }
    }
    return names;
}

}  // namespace korvale::platform
