// The product's colours, as the backup program's windows use them.
#pragma once

#include <windows.h>

namespace palette {
constexpr COLORREF kHeader = RGB(0x22, 0x39, 0x5A);      // title band
constexpr COLORREF kHeaderHint = RGB(0xC2, 0xD0, 0xE2);  // second line of the band
constexpr COLORREF kBody = RGB(0xEE, 0xF3, 0xF9);        // window background
constexpr COLORREF kField = RGB(0xFF, 0xFF, 0xFF);       // values and edits
constexpr COLORREF kList = RGB(0xD6, 0xE1, 0xFF);        // trees and lists
constexpr COLORREF kText = RGB(0x1E, 0x2A, 0x38);
constexpr COLORREF kOnDark = RGB(0xFF, 0xFF, 0xFF);  // text on the band and on the main action's button
constexpr COLORREF kLabel = RGB(0x5D, 0x6D, 0x7E);
constexpr COLORREF kError = RGB(0xC0, 0x39, 0x2B);
constexpr COLORREF kPrimary = RGB(0x2F, 0x4F, 0x7A);  // the main action's button
constexpr COLORREF kPrimaryPressed = RGB(0x22, 0x39, 0x5A);
constexpr COLORREF kBorder = RGB(0x7F, 0x93, 0xAD);
constexpr COLORREF kPressed = RGB(0xE1, 0xE9, 0xF3);
// A disabled button is flat grey with pale text and a dotted edge: nothing
// about it looks like the blue or white of a button that can be pressed.
constexpr COLORREF kDisabledFill = RGB(0xE4, 0xE7, 0xEB);
constexpr COLORREF kDisabledText = RGB(0xA0, 0xA9, 0xB4);
}  // namespace palette
