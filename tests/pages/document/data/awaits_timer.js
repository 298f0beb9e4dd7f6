export let value = "not initialized";
await new Promise((resolve) => setTimeout(resolve, 20));
value = "initialized";
