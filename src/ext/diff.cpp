// The driver, and the steps of single vnodes and elements.
#include "ext/diff.h"

#include "common/public/Profiler.h"
#include "core/html/document/H5Document.h"
#include "ext/component_steps.h"
#include "ext/hooks.h"
#include "ext/mounted_tree.h"
#include "ext/properties.h"

namespace orvane {
namespace {

// A component marked "_forwarded" receives its ref as a prop.
void cpBeforeDiffHook(CPRuntime& runtime, CPVNode& node) {
    runtime.hookCursor.currentComponent = {};
    if (node.ref.isValid() && node.type.isValid() && runtime.get(node.type, CPName::Forwarded).isValid()) {
        runtime.set(node.props, CPName::Ref, node.ref);
        // Cleared so that DiffItemNode::queue_refs does not also hand this ref the component's
        // instance.
        node.ref = runtime.null();
    }
}

void diff_text(H5Document& document, CPVNode& node, const CPVNode* old) {
    // The old node is taken over, and its text is written only when it differs, so an unchanged
    // text causes no DOM write.
    node.dom = old ? old->dom : nullptr;
    if (!node.dom) {
        node.dom = document.createTextNode(node.text);
    } else if (node.dom->get_text_content() != node.text) {
        node.dom->set_text_content(node.text);
    }
}

std::optional<std::string> inner_html_of(CPRuntime& runtime, const CPVNode* node) {
    if (!node || !runtime.has(node->props, CPName::DangerouslySetInnerHTML)) return std::nullopt;
    return runtime.text_of(
        runtime.get(runtime.get(node->props, CPName::DangerouslySetInnerHTML), CPName::Html));
}

// True when the node has inner HTML, which stands in for its children.
bool cpDiffInnerHTML(CPRuntime& runtime, H5ElementTag& element, const CPVNode& node, const CPVNode* old) {
    const std::optional<std::string> html = inner_html_of(runtime, &node);
    // No inner HTML and empty inner HTML are different values here. Going from "abc" to none
    // compares unequal and writes "", which clears the element before the new children are placed;
    // none against none writes nothing.
    if (html != inner_html_of(runtime, old)) element.setInnerHTML(html.value_or(""));
    return html.has_value();
}

}  // namespace

CPDiffContext::CPDiffContext(CPRuntime& runtime, H5Document& document)
    : runtime(runtime), document(&document) {}

CPDiffContext::~CPDiffContext() = default;

void cpDiff(CPDiffContext& diff, DomCursor cursor, const VNodeRef& vnode, const VNodeRef& old,
            const ScriptVar& global_context) {
    OV_PROFILE_ZONE("orvane::cpDiff");
    CPRuntime& runtime = diff.runtime;
    // A component that renders another tree goes on with its own hooks afterwards.
    const CPHookCursor outer_hooks = std::exchange(runtime.hookCursor, {});
    ++runtime.runningDiffs;

    // A pooled entry may carry the item of its last use, which reset() does not clear.
    diff.push<DiffNode>(vnode, old, cursor, global_context).item = nullptr;
    // The entry on top is opened on its first visit and closed on its second, by which time
    // everything it pushed has gone. For a new div with one text, DiffNode, DiffElementNode and
    // DiffChildrenNode open in turn, the text is settled inside the last, and then the three close
    // in reverse.
    while (!diff.stack.empty()) {
        CPDiffNode* entry = diff.stack.back();
        if (!std::exchange(entry->opened, true)) {
            entry->open(diff);
        } else {
            diff.stack.pop_back();
            entry->close(diff);
            entry->recycle(runtime);
        }
    }

    --runtime.runningDiffs;
    runtime.hookCursor = outer_hooks;
}

// The cursor and globalContext stay, since push() assigns them every time. A leftover true in
// opened would make the driver close a reused entry without opening it.
void CPDiffNode::reset() {
    opened = false;
    vnode = {};
    oldVNode = {};
}

void cpOpenVNode(CPDiffContext& diff, CPDiffNode& entry) {
    OV_PROFILE_ZONE("orvane::cpDiffOpen");
    CPVNode& node = *entry.vnode;
    switch (node.kind) {
        case VNodeKind::Component:
            cpBeforeDiffHook(diff.runtime, node);
            // The cast holds because DiffItemNode::open pushes a DiffNode for a component rather
            // than passing itself on.
            cpDiffComponent(diff, static_cast<DiffNode&>(entry));
            break;
        case VNodeKind::Element:
            cpBeforeDiffHook(diff.runtime, node);
            diff.push<DiffElementNode>(entry);
            break;
        case VNodeKind::Text:
        case VNodeKind::Hole:
        case VNodeKind::Blank: cpOpenLeaf(diff, node, entry.oldVNode.get()); break;
    }
}

void cpOpenLeaf(CPDiffContext& diff, CPVNode& node, const CPVNode* old) {
    cpBeforeDiffHook(diff.runtime, node);
    if (node.kind == VNodeKind::Text) diff_text(*diff.document, node, old);
}

void DiffNode::open(CPDiffContext& diff) {
    cpOpenVNode(diff, *this);
}

void DiffNode::close(CPDiffContext& diff) {
    OV_PROFILE_ZONE("orvane::cpDiffClose");
    CPRuntime& runtime = diff.runtime;
    const ScriptVar instance = vnode->component;
    CPComponent* record = CPComponent::of(instance);
    if (record) {
        // For a component that rendered, DiffChildrenNode::close has set this dom to the first
        // node of its output.
        runtime.set(instance, CPName::Base, vnode->dom);
        runtime.set(instance, CPName::Force, false);
        // Inner entries close first, so a child's instance is queued ahead of its parent's.
        if (!record->renderCallbacks.empty()) diff.commitQueue.push_back(instance);
    }
    cpAfterDiffHook(runtime, record);
}

void DiffNode::recycle(CPRuntime& runtime) {
    runtime.recycle(this);
}

void DiffElementNode::open(CPDiffContext& diff) {
    OV_PROFILE_ZONE("orvane::cpDiffElementOpen");
    CPRuntime& runtime = diff.runtime;
    // An old vnode without a DOM node counts as none: the element is created and its props are
    // compared with nothing.
    const CPVNode* old = oldVNode && oldVNode->dom ? oldVNode.get() : nullptr;
    resultDom_ =
        old ? old->dom
            : diff.document->createElement(script::ScopedText(runtime.context(), vnode->type.value()));

    if (H5ElementTag* element = resultDom_->as_tag()) {
        if (!cpDiffInnerHTML(runtime, *element, *vnode, old)) vnode->rendered = vnode->children;
        // With inner HTML this only unmounts the children that it has replaced.
        if (!vnode->rendered.empty() || (old && !old->rendered.empty())) {
            DiffChildrenNode& children = diff.push<DiffChildrenNode>(*this);
            children.ownCursor = {element, old ? cpFirstDom(old->rendered) : nullptr};
            children.cursor = &children.ownCursor;
        }
    }
    // The push above only stacks the children's entry, so the props are written before any child
    // opens.
    if (!vnode->optimizeDiffProps)
        cpDiffProps(runtime, *resultDom_, vnode->props, old ? old->props : ScriptVar());
}

void DiffElementNode::close(CPDiffContext&) {
    OV_PROFILE_ZONE("orvane::cpDiffElementClose");
    // The children have closed by now, so a list item that closes next places an element that is
    // already filled.
    vnode->dom = std::move(resultDom_);
}

void DiffElementNode::recycle(CPRuntime& runtime) {
    runtime.recycle(this);
}

}  // namespace orvane
