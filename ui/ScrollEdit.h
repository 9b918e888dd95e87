// A native edit inside a skinned window, subclassed so that derived classes
// can filter typing, pasting and focus loss. UI thread.
#pragma once

#include <Vep.h>
#include <atl/Window.h>

#include <windows.h>

class CScrollEdit : public atl::CWindowImplRoot {
public:
    CScrollEdit() = default;
    // Gives the edit its previous procedure back (the base class does).
    ~CScrollEdit() override = default;

    BOOL ProcessWindowMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, LRESULT &result,
                              DWORD mapId) override;

    // Takes over the edit window; the skin edit element holds its text.
    BOOL SetHwnd(HWND edit);
    void SetElement(VepObj element) { m_element = element; }
    // The element's text, at most 260 characters.
    const wchar_t *GetText();
    void SetText(const wchar_t *text);

    // Handlers: each is called with the handled flag set; clearing it lets the
    // message go on to the edit, leaving it set swallows the message.
    virtual LRESULT OnChar(WPARAM character, LPARAM lParam);
    virtual LRESULT OnPaste();
    virtual LRESULT OnKillFocus(WPARAM wParam);

protected:
    VepObj m_element = nullptr;
    BOOL m_handled = FALSE;
    wchar_t m_text[260] = {};
};

// A file name: no \ / : * ? " < > |, at most 15 characters from a paste.
class CNameEdit : public CScrollEdit {
public:
    static constexpr int kPasteLimit = 15;
    static bool IsForbidden(wchar_t c);
    LRESULT OnChar(WPARAM character, LPARAM lParam) override;
    LRESULT OnPaste() override;
};

// The schedule panel's numeric field: digits and backspace only, no pasting,
// and an empty or too small value becomes "1" when the field loses focus.
class CTimeFieldEdit : public CScrollEdit {
public:
    LRESULT OnChar(WPARAM character, LPARAM lParam) override;
    LRESULT OnPaste() override;
    LRESULT OnKillFocus(WPARAM wParam) override;
    // The element's text as a number; text that is not a number gives 0.
    int GetNumber();

    BOOL m_zeroAllowed = FALSE;
};
