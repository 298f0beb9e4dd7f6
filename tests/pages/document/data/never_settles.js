reached.push("never settles");
evaluated();
let p = new Promise(() => {});
await p;
reached.push("never settles resumed");
