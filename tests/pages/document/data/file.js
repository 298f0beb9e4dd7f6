order.push("file");
