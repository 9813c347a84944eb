// The XML parts of the Word package, written as text: every value put into
// them is a number or a name this code makes, so nothing needs escaping.
#include "word_package_xml.h"

#include <map>

namespace vellora::outside {
namespace {

// Must open each part: XML allows nothing, not even a space, before the declaration. It is a plain
// pointer, so it has to become a std::string before a literal can be joined to it with +.
constexpr const char* kXmlDeclaration =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";

// The keys are extensions without the dot, spelled as contentTypesXml receives them. Another
// spelling such as "jpg" is not found, and at() then throws std::out_of_range.
const std::map<std::string, std::string> kMediaTypes = {
    {"jpeg", "image/jpeg"}, {"png", "image/png"},   {"gif", "image/gif"},
    {"bmp", "image/bmp"},   {"tiff", "image/tiff"},
};

// The page margins: 10 mm at the top and sides; 5 mm at the bottom, so that
// the line holding a picture as tall as the 10 mm margin box allows, which is
// a little taller than the picture, still fits on the page.
constexpr int kMarginTwips = 567;
constexpr int kBottomMarginTwips = 283;

// Index 0 gives "rIdImage1". documentRelationshipsXml declares the id and inlinePicture refers to
// it, so both must count through the same list in the same order, or a page would show another
// page's picture.
std::string relationshipId(size_t index) {
    return "rIdImage" + std::to_string(index + 1);
}

// The schema fixes the order of the children: type, pgSz, pgMar, cols. Keep it when adding an
// element, since a strict reader may refuse the document otherwise.
std::string sectionProperties(const WordPicture& picture) {
    const int width = picture.landscape ? kA4LongTwips : kA4ShortTwips;
    const int height = picture.landscape ? kA4ShortTwips : kA4LongTwips;
    std::string xml = "<w:sectPr><w:type w:val=\"nextPage\"/>";
    xml += "<w:pgSz w:w=\"" + std::to_string(width) + "\" w:h=\"" + std::to_string(height) + "\"";
    // The swapped sizes already turn the page (w 16838, h 11906); the attribute states the
    // orientation to go with them.
    if (picture.landscape) xml += " w:orient=\"landscape\"";
    xml += "/>";
    const std::string margin = std::to_string(kMarginTwips);
    // In portrait this leaves 16838 - 567 - 283 = 15988 twips for the text, 284 more than with the
    // top margin repeated at the bottom.
    xml += "<w:pgMar w:top=\"" + margin + "\" w:right=\"" + margin + "\" w:bottom=\"" +
           std::to_string(kBottomMarginTwips) + "\" w:left=\"" + margin +
           "\" w:header=\"0\" w:footer=\"0\" w:gutter=\"0\"/>";
    xml += "<w:cols w:space=\"720\"/></w:sectPr>";
    return xml;
}

// The size is written twice, as the extent of the inline frame and as that of the shape inside it,
// and the two must agree. The ids start at 1 and follow the index, so they differ between the
// pictures of one document.
std::string inlinePicture(const WordPicture& picture, size_t index) {
    const std::string id = std::to_string(index + 1);
    const std::string cx = std::to_string(picture.width);
    const std::string cy = std::to_string(picture.height);
    return "<w:r><w:rPr><w:noProof/></w:rPr><w:drawing>"
           "<wp:inline distT=\"0\" distB=\"0\" distL=\"0\" distR=\"0\">"
           "<wp:extent cx=\"" +
           cx + "\" cy=\"" + cy +
           "\"/>"
           "<wp:effectExtent l=\"0\" t=\"0\" r=\"0\" b=\"0\"/>"
           "<wp:docPr id=\"" +
           id + "\" name=\"Picture " + id +
           "\"/>"
           "<wp:cNvGraphicFramePr><a:graphicFrameLocks noChangeAspect=\"1\"/>"
           "</wp:cNvGraphicFramePr>"
           "<a:graphic><a:graphicData "
           "uri=\"http://schemas.openxmlformats.org/drawingml/2006/picture\">"
           "<pic:pic><pic:nvPicPr><pic:cNvPr id=\"" +
           id + "\" name=\"" + picture.mediaName +
           "\"/><pic:cNvPicPr><a:picLocks noChangeAspect=\"1\" noChangeArrowheads=\"1\"/>"
           "</pic:cNvPicPr></pic:nvPicPr>"
           "<pic:blipFill><a:blip r:embed=\"" +
           relationshipId(index) +
           "\"/>"
           "<a:stretch><a:fillRect/></a:stretch></pic:blipFill>"
           "<pic:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/><a:ext cx=\"" +
           cx + "\" cy=\"" + cy +
           "\"/></a:xfrm><a:prstGeom prst=\"rect\"><a:avLst/></a:prstGeom></pic:spPr>"
           "</pic:pic></a:graphicData></a:graphic></wp:inline></w:drawing></w:r>";
}

}  // namespace

// Taking a set gives each extension one Default entry; a package may not declare the same
// extension twice. Every extension used by a picture's mediaName has to be in the set, or that
// media part has no content type.
std::string contentTypesXml(const std::set<std::string>& mediaExtensions) {
    std::string xml = kXmlDeclaration;
    xml += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">";
    xml +=
        "<Default Extension=\"rels\" "
        "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>";
    xml += "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
    for (const std::string& extension : mediaExtensions) {
        xml += "<Default Extension=\"" + extension + "\" ContentType=\"" +
               kMediaTypes.at(extension) + "\"/>";
    }
    // The Default for "xml" would label the main document as plain application/xml, so this part
    // needs an entry of its own, which takes precedence over the Default.
    xml +=
        "<Override PartName=\"/word/document.xml\" ContentType=\"application/"
        "vnd.openxmlformats-officedocument.wordprocessingml.document.main+xml\"/>";
    xml += "</Types>";
    return xml;
}

// The entry point of the package: a reader follows this relationship to find the main document.
// The target is relative to the package root.
std::string packageRelationshipsXml() {
    return std::string(kXmlDeclaration) +
           "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
           "<Relationship Id=\"rIdDocument\" Type=\"http://schemas.openxmlformats.org/"
           "officeDocument/2006/relationships/officeDocument\" Target=\"word/document.xml\"/>"
           "</Relationships>";
}

// Targets are relative to the folder of the main document, so "media/image1.jpeg" means
// word/media/image1.jpeg in the package.
std::string documentRelationshipsXml(const std::vector<WordPicture>& pictures) {
    std::string xml = kXmlDeclaration;
    xml += "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
    for (size_t i = 0; i < pictures.size(); ++i) {
        xml += "<Relationship Id=\"" + relationshipId(i) +
               "\" Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/"
               "image\" Target=\"media/" +
               pictures[i].mediaName + "\"/>";
    }
    xml += "</Relationships>";
    return xml;
}

// The list must hold at least one picture, because the closing section is taken from back(). The
// order of the list is the order of the pages.
std::string documentXml(const std::vector<WordPicture>& pictures) {
    std::string xml = kXmlDeclaration;
    xml +=
        "<w:document "
        "xmlns:w=\"http://schemas.openxmlformats.org/wordprocessingml/2006/main\" "
        "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
        "xmlns:wp=\"http://schemas.openxmlformats.org/drawingml/2006/wordprocessingDrawing\" "
        "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
        "xmlns:pic=\"http://schemas.openxmlformats.org/drawingml/2006/picture\"><w:body>";
    for (size_t i = 0; i < pictures.size(); ++i) {
        // A section ends with the properties in its last paragraph; the last
        // section's properties close the body instead.
        const std::string before = std::to_string(pictures[i].top / kEmuPerTwip);
        // The division drops the remainder, so 360000 EMU (10 mm) becomes 566 twips and the
        // picture sits at most a fraction of a twip too high. Line spacing 240 with "auto" is
        // single spacing, which lets the line grow to the picture's height. w:sz counts
        // half-points: the paragraph mark is 1 point high and hardly adds to the line.
        xml += "<w:p><w:pPr><w:spacing w:before=\"" + before +
               "\" w:after=\"0\" w:line=\"240\" w:lineRule=\"auto\"/><w:jc w:val=\"center\"/>"
               "<w:rPr><w:sz w:val=\"2\"/><w:szCs w:val=\"2\"/></w:rPr>";
        // Of three pictures, the first two get their section here. The properties must come after
        // the w:rPr and before w:pPr is closed.
        if (i + 1 < pictures.size()) xml += sectionProperties(pictures[i]);
        xml += "</w:pPr>" + inlinePicture(pictures[i], i) + "</w:p>";
    }
    // A document with a single picture has this section only.
    xml += sectionProperties(pictures.back());
    xml += "</w:body></w:document>";
    return xml;
}

}  // namespace vellora::outside
