// What the images of a page are heard to report, by id: by listeners that a script adds right after each image,
// and by the "onload" and "onerror" attributes. `heardAtLoad` is what had been heard when the window loaded.
const heard = {};
let heardAtLoad;
addEventListener("load", () => { heardAtLoad = JSON.parse(JSON.stringify(heard)); });

function listen(id) {
    const element = document.getElementById(id);
    heard[id] ??= [];
    for (const type of ["load", "error"]) element.addEventListener(type, () => heard[id].push(type));
}

function heardByAttribute(element, type) {
    ((globalThis.byAttribute ??= {})[element.id] ??= []).push(type);
}

// Each image reports once, to its listeners and its attribute, before the window's "load".
function testReports(name, expected) {
    test(name, async () => {
        await frames(3);
        assertEqual(heard, expected, "listeners");
        assertEqual(heardAtLoad, expected, "before the window's load");
        assertEqual(globalThis.byAttribute, expected, "attributes");
    });
}
