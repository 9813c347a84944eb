// The XML parts of the Word package: content types, relationships and the
// main document with one picture per page.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace vellora::outside {

// One picture of the document, sizes in EMU (914400 per inch).
struct WordPicture {
    std::string mediaName;  // e.g. "image1.jpeg", under word/media/
    int64_t width = 0;
    int64_t height = 0;
    // Distance from the top margin (10 mm) down to the picture.
    int64_t top = 0;
    bool landscape = false;
};

// A4 in the units Word stores: twentieths of a point (twips).
inline constexpr int kA4ShortTwips = 11906;
inline constexpr int kA4LongTwips = 16838;
inline constexpr int64_t kEmuPerMillimetre = 36000;
inline constexpr int64_t kEmuPerTwip = 635;

std::string contentTypesXml(const std::set<std::string>& mediaExtensions);
std::string packageRelationshipsXml();
std::string documentRelationshipsXml(const std::vector<WordPicture>& pictures);
// Each picture in its own section so that its page can be turned; sections
// start on a new page. The picture is centred across the page by the
// paragraph's alignment and down it by the space before the paragraph.
std::string documentXml(const std::vector<WordPicture>& pictures);

}  // namespace vellora::outside
