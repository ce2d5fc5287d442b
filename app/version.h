#pragma once

namespace tmy {

// The maker's web page; a distributor sets it when building (TILEMOORY_WEBSITE).
inline constexpr const char* kWebsite = TILEMOORY_WEBSITE;

}  // namespace tmy
