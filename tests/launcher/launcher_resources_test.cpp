// The launcher's resources as the program carries them: dialog 102 and the
// strings in each of the nine languages, the pictures and the icon.

#include <windows.h>

#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "../common/TestFiles.h"

namespace {

// The table rows fill this struct by position. Every text field has the same type, so a string
// moved or left out still compiles and shows up only as a failed comparison; keep the field order
// in step with the rows and the two macros.
struct LanguageTexts {
  LANGID language;
  const wchar_t *backup, *bonus, *registration, *guide, *caption, *note, *quit;
  const wchar_t *launchFailed, *needReader, *autorunNotRestored;
};

// Found by googletest through argument-dependent lookup, so it has to stay in the namespace of the
// struct. Without it a failing case would print the struct's raw bytes.
void PrintTo(const LanguageTexts& texts, std::ostream* out) { *out << "language " << texts.language; }

// Expands to the ten text fields in declaration order, so a row needs only its language number in
// front. A new text field needs a string here, in the French macro and in each row written out.
#define SPANISH                                                                                                   \
  L"Instalar HV Backup", L"Instalar el software de Google", L"Registrar el producto", L"Ver la guía del usuario", \
      L"(requiere Adobe Acrobat Reader)", L"Haga clic en el icono para instalar Adobe Acrobat Reader", L"Salir",  \
      L"¡No se puede cargar el programa o archivo seleccionado!",                                                 \
      L"Es posible que primero tenga que instalar Acrobat reader.",                                               \
      L"No se pudo restaurar el archivo autorun de la unidad."
#define FRENCH                                                                                   \
  L"Installer HV Backup", L"Installation des logiciels de Google", L"Enregistrer votre produit", \
      L"Afficher le guide d'utilisation", L"(vous devez avoir Adobe Acrobat Reader)",            \
      L"Cliquez sur l'icône pour installer Adobe Acrobat Reader", L"Quitter",                    \
      L"Impossible de charger le programme ou le fichier sélectionné !",                         \
      L"Vous devez d'abord installer Acrobat Reader.", L"Impossible de restaurer le fichier autorun du lecteur."

// The low ten bits of a number are the primary language, the bits above them the variant: 1034,
// 2058 and 3082 are 1, 2 and 3 times 1024 plus 10, all Spanish, and so share their texts.
const LanguageTexts kLanguages[] = {
    {1033, L"Install HV Backup", L"Install bonus software from Google", L"Register your product", L"View user guide",
     L"(requires Adobe Acrobat Reader)", L"Click the icon to install Adobe Acrobat Reader", L"Quit",
     L"Can't load the selected program or file!", L"You may need to install Acrobat reader first.",
     L"The drive's autorun file could not be restored."},
    {1031, L"HV Backup installieren", L"Installieren Sie Bonus-Software von Google", L"Registrieren Sie das Produkt",
     L"Benutzerhandbuch anzeigen", L"(Adobe Acrobat Reader erforderlich)",
     L"Klicken Sie auf das Symbol, um Adobe Acrobat Reader zu installieren", L"Beenden",
     L"Ausgewählte(s) Programm oder Datei kann nicht geladen werden!",
     L"Eventuell muss Acrobat Reader zuerst installiert werden.",
     L"Die Autorun-Datei des Laufwerks konnte nicht wiederhergestellt werden."},
    {1034, SPANISH},
    {2058, SPANISH},
    {3082, SPANISH},
    {1036, FRENCH},
    {2060, FRENCH},
    {4108, FRENCH},
    {1040, L"Installa HV Backup", L"Installa il software in regalo di Google", L"Registra il prodotto",
     L"Visualizza la guida per l'utente", L"(è necessario Adobe Acrobat Reader)",
     L"Fare clic sull'icona per installare Adobe Acrobat Reader", L"Esci",
     L"Impossibile caricare il programma o il file selezionato!",
     L"Prima di procedere, potrebbe essere necessario installare Acrobat Reader.",
     L"Impossibile ripristinare il file autorun dell'unità."},
};

class LauncherResources : public ::testing::TestWithParam<LanguageTexts> {
 protected:
  // Loads the program once for all languages. A failed load leaves the handle null, which the test
  // body checks before anything else.
  static void SetUpTestSuite()
  {
    // As a data file the program is mapped without running its code or loading its imports, and
    // the handle still serves the resource functions.
    s_program = ::LoadLibraryExW(BinFile(L"Caldrome.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  }
  static void TearDownTestSuite()
  {
    if (s_program)
      ::FreeLibrary(s_program);
  }

  // A string of the table in exactly this language; false when missing.
  static bool String(LANGID language, UINT id, std::wstring& text)
  {
    // LoadStringW takes no language, so the table is read by hand. Strings lie in blocks of 16,
    // numbered from 1: id 102 is entry 6 of block 7, and 57344 is entry 0 of block 3585.
    HRSRC block = ::FindResourceExW(s_program, RT_STRING, MAKEINTRESOURCEW(id / 16 + 1), language);
    if (!block)
      return false;
    const auto* p = static_cast<const WCHAR*>(::LockResource(::LoadResource(s_program, block)));
    // An entry is a length in characters followed by the text without a terminator; an unused
    // entry is a lone zero. Stepping over one therefore takes its length plus one, and id 102
    // steps over six.
    for (UINT i = 0; i < id % 16; ++i)
      p += 1 + *p;
    // A block exists as soon as one of its 16 strings does, so an absent string can also show up
    // as a zero length.
    if (*p == 0)
      return false;
    // The length must be passed, since the next entry follows directly on the text.
    text.assign(p + 1, *p);
    return true;
  }

  // Reads at most 255 characters; a longer text would come back cut.
  static std::wstring ItemText(HWND dialog, int id)
  {
    wchar_t text[256] = {};
    ::GetDlgItemTextW(dialog, id, text, 256);
    return text;
  }

  static HMODULE s_program;
};
HMODULE LauncherResources::s_program = nullptr;

// Handles no message, so the dialog keeps the texts, styles and pictures its template gives it.
INT_PTR CALLBACK PassiveDialog(HWND, UINT, WPARAM, LPARAM) { return FALSE; }

TEST_P(LauncherResources, DialogAndStringsInTheLanguage)
{
  ASSERT_NE(s_program, nullptr);
  const LanguageTexts& texts = GetParam();
  HRSRC found = ::FindResourceExW(s_program, RT_DIALOG, MAKEINTRESOURCEW(102), texts.language);
  ASSERT_NE(found, nullptr);
  auto* dialogTemplate = static_cast<const DLGTEMPLATE*>(::LockResource(::LoadResource(s_program, found)));
  // Created from the template found above, not by its id, so that the language is the tested one
  // and not the one the system would choose. The dialog is modeless and needs no message loop
  // here.
  HWND dialog = ::CreateDialogIndirectParamW(s_program, dialogTemplate, nullptr, PassiveDialog, 0);
  ASSERT_NE(dialog, nullptr);

  const struct {
    int id;
    const wchar_t* text;
  } items[] = {
      {1001, texts.backup}, {1002, texts.bonus},   {1006, texts.registration},
      {1005, texts.guide},  {1024, texts.caption}, {1025, texts.note},
      {1007, texts.quit},   {1004, L""},           {1003, L""},
      {1008, L""},          {1020, L""},
  };
  for (const auto& item : items)
    EXPECT_EQ(ItemText(dialog, item.id), item.text) << "control " << item.id;

  // A borderless popup without caption; the links are shown, the bullets,
  // the spare label, the status field and the check boxes are not.
  const LONG_PTR style = ::GetWindowLongPtrW(dialog, GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_TRUE(style & WS_BORDER);
  // WS_CAPTION includes the WS_BORDER bit, which this dialog does have. Masking it out leaves the
  // dialog frame bit, the part that tells a caption from a plain border.
  EXPECT_FALSE(style & WS_CAPTION & ~WS_BORDER);
  EXPECT_FALSE(style & WS_SYSMENU);
  EXPECT_TRUE(::GetWindowLongPtrW(dialog, GWL_EXSTYLE) & WS_EX_APPWINDOW);
  // The style bit is read because IsWindowVisible also depends on the parent being visible.
  for (int shown : {1001, 1002, 1006, 1005, 1024, 1016, 1004, 1025, 1007, 1008})
    EXPECT_TRUE(::GetWindowLongPtrW(::GetDlgItem(dialog, shown), GWL_STYLE) & WS_VISIBLE) << shown;
  for (int hidden : {1003, 1012, 1010, 1013, 1014, 1015, 1017, 1020, 1011, 1018, 1019}) {
    HWND control = ::GetDlgItem(dialog, hidden);
    // A missing control would give style 0 and pass for hidden, so its existence is checked first.
    ASSERT_NE(control, nullptr) << hidden;
    EXPECT_FALSE(::GetWindowLongPtrW(control, GWL_STYLE) & WS_VISIBLE) << hidden;
    EXPECT_FALSE(::IsWindowEnabled(control)) << hidden;
  }
  // Labels and pictures leave the mouse to the dialog.
  for (int id : {1001, 1002, 1006, 1005, 1004, 1007, 1016, 1010})
    EXPECT_FALSE(::GetWindowLongPtrW(::GetDlgItem(dialog, id), GWL_STYLE) & SS_NOTIFY) << id;

  // Every text fits its control in the font the launcher gives it: the
  // labels in one line of bold Arial 16, the reader note wrapped in Arial 9,
  // the caption in the dialog's own font.
  HDC dc = ::GetDC(dialog);
  // A negative height asks for the character height without internal leading; a positive 16 would
  // mean the cell height and give smaller letters.
  HFONT labelFont = ::CreateFontW(-16, 0, 0, 0, FW_BOLD, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                  CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  HFONT noteFont = ::CreateFontW(-9, 0, 0, 0, FW_LIGHT, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                 CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, L"Arial");
  // This font belongs to the dialog and is not deleted with the two created above.
  auto dialogFont = reinterpret_cast<HFONT>(::SendMessageW(dialog, WM_GETFONT, 0, 0));
  const struct {
    int id;
    HFONT font;
    UINT format;
  } fits[] = {
      {1001, labelFont, DT_SINGLELINE}, {1002, labelFont, DT_SINGLELINE}, {1006, labelFont, DT_SINGLELINE},
      {1005, labelFont, DT_SINGLELINE}, {1007, labelFont, DT_SINGLELINE}, {1024, dialogFont, DT_SINGLELINE},
      {1025, noteFont, DT_WORDBREAK},
  };
  for (const auto& fit : fits) {
    RECT control{};
    ::GetClientRect(::GetDlgItem(dialog, fit.id), &control);
    // DT_CALCRECT draws nothing and only resizes this rectangle. For a single line it sets the
    // right edge to the text's width; with word break it keeps the given width, widens it only for
    // a word that is too long, and extends the bottom.
    RECT needed{0, 0, control.right, 0};
    HGDIOBJ old = ::SelectObject(dc, fit.font);
    ::DrawTextW(dc, ItemText(dialog, fit.id).c_str(), -1, &needed, DT_CALCRECT | fit.format);
    ::SelectObject(dc, old);
    EXPECT_LE(needed.right, control.right) << "control " << fit.id;
    if (fit.format == DT_WORDBREAK) {
      EXPECT_LE(needed.bottom, control.bottom) << "control " << fit.id;
    }
  }
  ::DeleteObject(labelFont);
  ::DeleteObject(noteFont);
  ::ReleaseDC(dialog, dc);

  // The badge shows the 88 x 31 reader picture.
  auto badge = reinterpret_cast<HBITMAP>(::SendDlgItemMessageW(dialog, 1016, STM_GETIMAGE, IMAGE_BITMAP, 0));
  BITMAP info{};
  // GetObjectW returns the number of bytes written, so a badge without a bitmap fails here and not
  // on the sizes.
  ASSERT_EQ(::GetObjectW(badge, sizeof(info), &info), static_cast<int>(sizeof(info)));
  EXPECT_EQ(info.bmWidth, 88);
  EXPECT_EQ(info.bmHeight, 31);
  ::DestroyWindow(dialog);

  std::wstring text;
  ASSERT_TRUE(String(texts.language, 57344, text));
  EXPECT_EQ(text, L"HV Software Installer");
  ASSERT_TRUE(String(texts.language, 102, text));
  EXPECT_EQ(text, texts.launchFailed);
  ASSERT_TRUE(String(texts.language, 57352, text));
  EXPECT_EQ(text, texts.needReader);
  ASSERT_TRUE(String(texts.language, 103, text));
  EXPECT_EQ(text, texts.autorunNotRestored);
  // The status texts are looked up by the dialog but not shipped.
  for (UINT id = 57353; id <= 57360; ++id)
    EXPECT_FALSE(String(texts.language, id, text)) << id;
}

INSTANTIATE_TEST_SUITE_P(Languages, LauncherResources, ::testing::ValuesIn(kLanguages),
                         [](const ::testing::TestParamInfo<LanguageTexts>& testInfo) {
                           // Test names must be unique and alphanumeric; the language number gives
                           // names such as Lang1033.
                           return "Lang" + std::to_string(testInfo.param.language);
                         });

TEST(LauncherPictures, BitmapsAndIconHaveTheirSizes)
{
  HMODULE program = ::LoadLibraryExW(BinFile(L"Caldrome.exe").c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
  ASSERT_NE(program, nullptr);
  const struct {
    UINT id;
    LONG width, height;
    WORD bits;
  } pictures[] = {{133, 403, 361, 24}, {137, 88, 31, 24}, {149, 88, 31, 24}, {131, 12, 12, 24}};
  for (const auto& picture : pictures) {
    // Zero width and height without LR_DEFAULTSIZE keep the picture's own size.
    // LR_CREATEDIBSECTION keeps its own colour depth, where a plain load would convert it to the
    // display's.
    auto bitmap = static_cast<HBITMAP>(
        ::LoadImageW(program, MAKEINTRESOURCEW(picture.id), IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION));
    ASSERT_NE(bitmap, nullptr) << picture.id;
    DIBSECTION info{};
    // The full DIBSECTION is filled only for a DIB section; another bitmap returns a smaller size
    // and fails here.
    ASSERT_EQ(::GetObjectW(bitmap, sizeof(info), &info), static_cast<int>(sizeof(info)));
    EXPECT_EQ(info.dsBm.bmWidth, picture.width) << picture.id;
    EXPECT_EQ(info.dsBm.bmHeight, picture.height) << picture.id;
    EXPECT_EQ(info.dsBmih.biBitCount, picture.bits) << picture.id;
    ::DeleteObject(bitmap);
  }
  EXPECT_NE(::LoadImageW(program, MAKEINTRESOURCEW(128), IMAGE_ICON, 32, 32, 0), nullptr);
  ::FreeLibrary(program);
}

}  // namespace
