// The pages of the Velmora demo site, built into the program: every page is rendered from
// the text here, so the site reads no file when it runs.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Each page takes the name of the signed-in user ("" for a visitor), which its header shows.
std::string GalleryPage(const std::string& userName);
std::string HowToPage(const std::string& userName);
std::string TryNowPage(const std::string& userName);
std::string ShopPage(const std::string& userName);
// The shop's own sign-in page; plan is the "plan" query value, "" when there is none.
std::string ShopLoginPage(const std::string& userName, std::string_view plan);

enum class TLoginNotice { None, MissingFields, SignedOut };
// The sign-in form, or the account page when someone is signed in.
std::string LoginPage(const std::string& userName, TLoginNotice notice);

std::string ScriptErrorPage(const std::string& userName);
std::string NoStylePage(const std::string& userName);
std::string FramePage(const std::string& userName);
// The page that FramePage's frame holds; its address names the frame.
inline constexpr std::string_view FrameContentPath = "/test/iframe-content.php";
std::string FrameContentPage();
std::string SlowPage(const std::string& userName, int delayMs);

std::string NotFoundPage(const std::string& userName, std::string_view path);
std::string BadRequestPage(const std::string& userName, std::string_view message);

// The one style sheet every styled page links.
inline constexpr std::string_view StyleSheetPath = "/css/velmora.css";
std::string StyleSheet();

// The SVG picture of a gallery entry by its name ("teapot"); nothing for an unknown name.
std::optional<std::string> Thumbnail(std::string_view name);
