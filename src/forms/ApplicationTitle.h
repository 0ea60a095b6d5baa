#pragma once

namespace tarvik {

// The application's name: its title, and the caption of every message box.
inline constexpr char ApplicationTitle[] = "Tarvik";

} // namespace tarvik
