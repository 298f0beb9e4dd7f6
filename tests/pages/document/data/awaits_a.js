import "./awaits_b.js";

reached.push("a");
await import("./awaits_b.js");
reached.push("a resumed");
