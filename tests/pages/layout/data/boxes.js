// Builds markup in a 200 by 100 stage at the window's origin and compares boxes, given as [x, y, width, height].
function box(element) {
    const rect = element.getBoundingClientRect();
    return [rect.x, rect.y, rect.width, rect.height].map((value) => Math.round(value * 100) / 100 + 0);
}

function stage(markup, style = "") {
    document.body.innerHTML = `<div style="width:200px;height:100px;${style}">${markup}</div>`;
    return document.body.firstChild;
}

// One child div for each style text.
function stageOf(style, ...children) {
    return stage(children.map((child) => `<div style="${child}"></div>`).join(""), style);
}
