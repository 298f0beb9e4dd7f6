// What the pages of this folder share: the renderer's names as globals, and a few ways to look at its work.
Object.assign(globalThis, rirerir);

function stage() {
    return document.body.appendChild(document.createElement("div"));
}

// Renders `tree` into a new element of the page.
function mount(tree) {
    const root = stage();
    render(tree, root);
    return root;
}

// note("text") adds to a journal that notes() reads and empties.
const journal = [];
const note = (text) => void journal.push(text);
const notes = () => journal.splice(0).join(" ");

// The changes that `work` makes below `root`: "+id" and "-id" for nodes, "@name" for attributes, "text".
function writes(root, work) {
    const observer = new MutationObserver(() => {});
    observer.observe(root, { childList: true, attributes: true, characterData: true, subtree: true });
    work();
    const records = observer.takeRecords();
    observer.disconnect();
    return records.flatMap((record) => {
        if (record.type === "attributes") return `@${record.attributeName}`;
        if (record.type === "characterData") return "text";
        return [...record.removedNodes.map((node) => `-${node.id}`), ...record.addedNodes.map((node) => `+${node.id}`)];
    }).join(" ");
}

// Runs `work`, then at once the renders that it queued.
function act(work) {
    let process = () => {};
    options.debounceRendering = (processor) => (process = processor);
    try {
        work();
        process();
    } finally {
        options.debounceRendering = undefined;
    }
}

// Shows the message of an error from below in place of its children.
class Boundary extends Component {
    componentDidCatch(error) {
        this.setState({ error });
    }
    render(props, state) {
        return state.error ? `caught ${state.error.message}` : props.children;
    }
}

function fail(message) {
    throw new Error(message);
}
