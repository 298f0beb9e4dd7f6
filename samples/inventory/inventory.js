const BAG_SIZE = 60;
const TABS = ["All", "Weapons", "Relics", "Supplies"];

let activeTab = TABS[0];
let selected = ITEMS[0];

// Only "text" elements wrap their lines; a div holds one line or other boxes.
function make(tag, className, ...children) {
    const element = document.createElement(tag);
    element.className = className;
    for (const child of children) {
        element.appendChild(typeof child === "object" ? child : document.createTextNode(String(child)));
    }
    return element;
}

const div = (className, ...children) => make("div", className, ...children);

function fill(id, children) {
    const parent = document.getElementById(id);
    while (parent.firstChild) parent.removeChild(parent.firstChild);
    for (const child of children) parent.appendChild(child);
}

function clickable(element, action) {
    element.style.cursor = "pointer";
    element.addEventListener("click", () => {
        action();
        showBag();
    });
    return element;
}

const statRows = (stats) =>
    Object.entries(stats).map(([name, value]) => div("stat", div("stat-name", name), div("stat-value", value)));

function meter({ name, value, most, color }) {
    const level = div("level");
    level.style.width = `${Math.round((100 * value) / most)}%`;
    level.style.backgroundColor = color;
    return div("meter", div("row", div("caption", name), div("caption", `${value} / ${most}`)), div("track", level));
}

function slot(item) {
    if (!item) return div("slot empty");
    const element = div(`slot ${item.rarity}${item === selected ? " selected" : ""}`, div("icon", item.icon));
    if (item.count > 1) element.appendChild(div("count", item.count));
    return clickable(element, () => (selected = item));
}

// The buttons tell the game, which owns the items.
const button = (className, label) =>
    clickable(div(className, label), () => external.sendMessage(JSON.stringify({ action: label, item: selected.name })));

function showBag() {
    const items = ITEMS.filter((item) => activeTab === "All" || item.kind === activeTab);
    fill("tabs", TABS.map((tab) => clickable(div(tab === activeTab ? "tab active" : "tab", tab), () => (activeTab = tab))));
    fill("bag-count", [document.createTextNode(`${ITEMS.length} of ${BAG_SIZE} slots`)]);
    fill("grid", Array.from({ length: BAG_SIZE }, (_, index) => slot(items[index])));
    fill("details", [
        div(`showcase ${selected.rarity}`, div("icon", selected.icon)),
        div("item-name", selected.name),
        div("item-kind caption", `${selected.kind} · ${selected.rarity}`),
        ...statRows(selected.stats),
        make("text", "lore", selected.lore),
        div("actions", button("button primary", "Equip"), button("button", "Drop")),
    ]);
}

fill("meters", HERO.meters.map(meter));
fill("attributes", statRows(HERO.attributes));
showBag();

// The game talks to the page only once it has heard this: its sheets, scripts and images are in by then.
addEventListener("load", () => external.sendMessage("ready"));
