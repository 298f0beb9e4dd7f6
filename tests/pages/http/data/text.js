export const text = "from the server";
