// The per-user data folder: session, preferences, downloaded packs and pictures.
//
//   std::string session = olg::user_path("session");   // ".../olgrima/session"
//
// It is SDL's preference path for the application "olgrima": $XDG_DATA_HOME/olgrima/ (by default
// ~/.local/share/olgrima/; an empty or relative XDG_DATA_HOME counts as unset). Tests point
// XDG_DATA_HOME at a scratch folder so every run starts clean.
// The folder is created when missing; SDL need not be initialised.
#pragma once

#include <string>
#include <string_view>

namespace olg {

// No organisation part: the folder is .../olgrima/, not .../olgrima/olgrima/.
inline constexpr const char* kUserDirOrg = "";
inline constexpr const char* kUserDirApp = "olgrima";

// The folder with a trailing "/", or "" (logged) when the system gives none.
std::string user_dir();

// user_dir() followed by name (one of our own names such as "pck/pck.json"); "" when there is no folder.
std::string user_path(std::string_view name);

}  // namespace olg
