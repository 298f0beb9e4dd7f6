// The ::before and ::after elements. They are real children of their host, which makes them anew in every
// cascade; the `content` property gives them children of their own.
#pragma once

#include "core/html/dom/H5ElementTag.h"

namespace orvane {

class H5ElementPseudo final : public H5ElementTag {
public:
    // The tag names by which a host finds its two pseudo elements.
    static constexpr std::string_view kBefore = "::before";
    static constexpr std::string_view kAfter = "::after";

    H5ElementPseudo(H5Document* document, std::string_view name);

    // A pseudo element is styled only by the rules that its host routes to it.
    void cascade(const H5StyleSheet&, const CascadeAncestors&, Restyle) override {}
    void apply_matched_style(const H5Style& style) override;

private:
    void add_content(std::string_view content);
    void add_function(std::string_view name, std::string_view argument);
    void add_text(std::string_view text);
    void add_image(std::string_view address);
};

}  // namespace orvane
