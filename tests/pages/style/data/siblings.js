// Shared by the pages of rules over siblings, whose rules give an i element a word in `order` and the width
// that `widths` holds for it.
const widths = { "plain": 5, "after-a": 11, "next-to-b": 12, "after-n": 13, "next-to-on": 14, "two-after-c": 15,
    "in-after-d": 16 };

// The first node of the markup, in no document yet.
function node(markup) {
    const holder = document.createElement("div");
    holder.innerHTML = markup;
    return holder.childNodes[0];
}

const looks = (row) => row.querySelectorAll("i").map((element) =>
    [computed(element, "order"), element.getBoundingClientRect().width]);
const expect = (names) => names.map((name) => [name, widths[name]]);

function previous(element) {
    const siblings = element.parentNode.childNodes;
    return siblings[siblings.indexOf(element) - 1];
}

// Each case is [label, markup of a row, change(row, first node of the row), words of its i elements]. Each row
// is styled first, then changed by script, and read after a frame.
async function checkChanges(cases) {
    const wrong = [];
    for (const [label, markup, change, expected] of cases) {
        const row = stage(`<div>${markup}</div>`);
        await frames(2);
        change(row, row.childNodes[0]);
        await frames(1);
        if (JSON.stringify(looks(row)) !== JSON.stringify(expect(expected))) {
            wrong.push(`${label}: ${JSON.stringify(looks(row))}`);
        }
    }
    assertEqual(wrong, []);
}

Object.assign(globalThis, { node, looks, expect, previous, checkChanges });
