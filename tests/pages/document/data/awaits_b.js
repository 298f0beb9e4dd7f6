import "./awaits_a.js";

reached.push("b");
evaluated();
await import("./awaits_a.js");
reached.push("b resumed");
