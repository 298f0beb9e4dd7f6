// Prints the layout of every struct that the C# declaration of the interface holds, and the name of every
// function that it imports, in the form that c_layout.py gives the C side.
using System;
using System.Collections.Generic;
using System.Reflection;
using System.Runtime.InteropServices;

static class Layout {
    static void Main() {
        var lines = new List<string>();
        foreach (Type type in typeof(Orvane.Native).Assembly.GetTypes()) {
            if (type.Namespace != "Orvane") continue;
            if (type.IsValueType && !type.IsEnum) {
                lines.Add("struct " + type.Name + " " + Marshal.SizeOf(type));
                foreach (FieldInfo field in type.GetFields(BindingFlags.Instance | BindingFlags.Public |
                                                           BindingFlags.NonPublic)) {
                    lines.Add("field " + type.Name + "." + field.Name + " " + Marshal.OffsetOf(type, field.Name));
                }
            }
            foreach (MethodInfo method in type.GetMethods(BindingFlags.Static | BindingFlags.Public |
                                                          BindingFlags.NonPublic)) {
                var import = (DllImportAttribute)Attribute.GetCustomAttribute(method, typeof(DllImportAttribute));
                if (import != null) lines.Add("export " + (import.EntryPoint ?? method.Name));
            }
        }
        foreach (string line in lines) Console.WriteLine(line);
    }
}
