// A quest journal made of components: a reducer holds the quests, a context hands its dispatch down, and memo
// spares the rows that did not change.
import { h, render, createContext, memo, Fragment, useContext, useEffect, useMemo, useReducer, useState } from "rirerir";

const quest = (title, region, reward, story, done, ...steps) =>
    ({ title, region, reward, story, steps: steps.map((text, index) => ({ text, done: index < done })) });

const QUESTS = [
    quest("The Drowned Bell", "Saltmarsh", 450, "A bell tolls under the harbour at low tide, and the fishers will not sail until it stops.", 2,
        "Speak to the harbour master", "Borrow a diving lantern", "Find the sunken chapel", "Silence the bell"),
    quest("Wolves at the Mill", "Ashgrove", 120, "Something has driven the pack down from the hills. The miller wants them gone.", 1,
        "Follow the tracks", "Find what scared the pack"),
    quest("A Debt in Amber", "Old Quarter", 800, "The jeweller's apprentice has vanished with a stone that was never his master's to sell.", 0,
        "Search the workshop", "Question the fence", "Recover the amber"),
    quest("Lights on the Pass", "Greyspire", 300, "The beacons have gone dark, and the last caravan of the year is on its way.", 2,
        "Carry oil to the tower", "Light the three beacons"),
];

const progress = ({ steps }) => steps.filter((step) => step.done).length / steps.length;
const FILTERS = { All: () => true, Active: (each) => progress(each) < 1, Finished: (each) => progress(each) === 1 };

function toggleStep(quests, { title, index }) {
    const toggle = (step, at) => (at === index ? { ...step, done: !step.done } : step);
    return quests.map((each) => (each.title === title ? { ...each, steps: each.steps.map(toggle) } : each));
}

const Dispatch = createContext();

const Bar = ({ share }) => h("div", { class: "bar" }, h("div", { class: "fill", style: { width: `${share * 100}%` } }));

const Row = memo(({ quest, selected, select }) =>
    h("div", { class: selected ? "row selected" : "row", onClick: () => select(quest.title) },
        h("div", { class: "name" }, quest.title),
        h("div", { class: "caption" }, quest.region),
        h(Bar, { share: progress(quest) })));

function Step({ title, index, step }) {
    const dispatch = useContext(Dispatch);
    return h("div", { class: step.done ? "step done" : "step", onClick: () => dispatch({ title, index }) },
        h("div", { class: "box" }), h("div", null, step.text));
}

const Details = ({ quest: { title, story, steps, reward } }) =>
    h(Fragment, null,
        h("div", { class: "heading" }, title),
        h("div", { class: "story" }, story),
        steps.map((step, index) => h(Step, { key: step.text, title, index, step })),
        h("div", { class: "reward" }, `Reward: ${reward} gold`));

function Journal() {
    const [quests, dispatch] = useReducer(toggleStep, QUESTS);
    const [filter, setFilter] = useState("All");
    const [selected, select] = useState(QUESTS[0].title);
    const shown = useMemo(() => quests.filter(FILTERS[filter]), [quests, filter]);
    const finished = quests.filter(FILTERS.Finished).length;
    useEffect(() => external.sendMessage(`quests finished: ${finished}`), [finished]);

    return h(Dispatch.Provider, { value: dispatch },
        h("div", { id: "top-bar" },
            h("div", { id: "title" }, "JOURNAL"),
            Object.keys(FILTERS).map((name) =>
                h("div", { key: name, class: name === filter ? "tab active" : "tab", onClick: () => setFilter(name) }, name))),
        h("div", { id: "columns" },
            h("div", { id: "list", class: "panel" },
                shown.map((each) => h(Row, { key: each.title, quest: each, selected: each.title === selected, select }))),
            h("div", { id: "details", class: "panel" },
                h(Details, { quest: quests.find((each) => each.title === selected) }))));
}

render(h(Journal), document.getElementById("screen"));
