order.push("immediate file");
