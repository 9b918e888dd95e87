// The product's identity texts, by which the program's windows, mutexes and
// reports are named and found by other processes. Callable from any thread.
#pragma once

#include <windows.h>

#include <string>

constexpr const wchar_t kDefaultWindowName[] = L"HV Backup";
constexpr const wchar_t kDefaultWindowClassName[] = L"Kovalume2FHalvenor";
constexpr const wchar_t kDefaultProductName[] = L"Tovelin Kovalume Backup";
constexpr const wchar_t kCompanyName[] = L"Tovelin";

// The product window name: [KVBackup] WindowName of "HVBackup.set" when
// [Common] UseRes is on, else UI text kWindowNameText when the application
// object exists, else "HV Backup".
std::wstring GetWindowNameStr();
// Copies it into a buffer of at least MAX_PATH characters.
void GetProductWindowName(wchar_t* buffer);
// The main window's class name ([KVBackup] ClassName with UseRes).
std::wstring GetWindowClassName();
// The class name followed by "$": the mutex of a running interactive instance.
std::wstring GetInstanceMutexName();
// ProductName of the program's version block, or "Tovelin Kovalume Backup".
std::wstring GetProductNameStr();
int GetCompanyName(wchar_t* buffer);
std::wstring GetCompanyNameStr();

// The four-character code of internet menu item n: "MI%02d" ("MI03"), its
// characters in memory order.
DWORD InternetMenuItemCode(int item);
// Opens the link of [MENUINTERNET] <code> of "HVBackup.set" with the shell.
HINSTANCE OpenInternetLink(DWORD code);
// The link itself (MAX_PATH characters at most).
std::wstring GetInternetLink(DWORD code);
