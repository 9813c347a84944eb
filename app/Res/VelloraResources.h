#pragma once

// The compiled-in picture bundle (":/new/prefix1/Res/..." and
// ":/new/prefix1/ICO/..."). It lives in a static library, so the program
// registers it explicitly once, before the first picture is loaded.
namespace VelloraResources {
void Init();
}
